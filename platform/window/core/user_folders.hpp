// Where the window keeps the player's files: the config folder (keys.ini, gamecontrollerdb.txt)
// and the screenshot folder, after the XDG base and user folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The variables the folders come from; any may be null.
struct FolderEnvironment {
    const char* xdg_config_home = nullptr;
    const char* xdg_data_home = nullptr;
    const char* xdg_pictures_dir = nullptr;
    const char* home = nullptr;

    static FolderEnvironment of_this_process();
};

// $XDG_CONFIG_HOME/tesseravoltix, or ~/.config/tesseravoltix when XDG_CONFIG_HOME is unset or
// relative; none without a home either.
std::optional<std::filesystem::path> default_config_folder(const FolderEnvironment& environment);

// The pictures folder named in the text of user-dirs.dirs (XDG_PICTURES_DIR="$HOME/Pictures");
// none when it is missing, relative, or the home folder itself (which means "no such folder").
std::optional<std::filesystem::path> pictures_folder_in_user_dirs(std::string_view user_dirs, const char* home);

// PICTURES/tesseravoltix, the pictures folder taken from $XDG_PICTURES_DIR or else from
// user-dirs.dirs in the config home; without one, $XDG_DATA_HOME/tesseravoltix/screenshots
// (~/.local/share/... by default). None without a home.
std::optional<std::filesystem::path> default_screenshot_folder(const FolderEnvironment& environment);

}  // namespace platform
