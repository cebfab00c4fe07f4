// Where keys.ini and screenshots go, from the XDG variables, user-dirs.dirs and the home folder.
#include <gtest/gtest.h>

#include "scratch_folder.hpp"
#include "window/core/user_folders.hpp"

namespace {

using platform::FolderEnvironment;

// Turns a missing folder into the text "none", so that a table row can give its expected folder as
// plain text and a mismatch prints both sides readably.
std::string shown(const std::optional<std::filesystem::path>& folder) { return folder ? folder->string() : "none"; }

// Rows leave out the variables that are unset. A relative or empty XDG_CONFIG_HOME counts as unset
// and falls back to .config in the home folder; with no home folder either, there is no config
// folder at all.
TEST(UserFolders, TheConfigFolderFollowsXdgConfigHome)
{
    struct Case {
        FolderEnvironment environment;
        const char* folder;
    };
    const Case cases[] = {
        {{.xdg_config_home = "/cfg", .home = "/home/me"}, "/cfg/tesseravoltix"},
        {{.xdg_config_home = "relative/cfg", .home = "/home/me"}, "/home/me/.config/tesseravoltix"},
        {{.xdg_config_home = "", .home = "/home/me"}, "/home/me/.config/tesseravoltix"},
        {{.home = "/home/me"}, "/home/me/.config/tesseravoltix"},
        {{}, "none"},
    };
    for (const auto& [environment, folder] : cases)
        EXPECT_EQ(shown(platform::default_config_folder(environment)), folder);
}

// The function is given the file's text and the home folder, so no file is needed here. $HOME
// stands for the second argument: "$HOME/Pictures" with /home/me gives /home/me/Pictures. Relative
// and unquoted values are refused, and so is a longer variable name that merely begins like
// XDG_PICTURES_DIR.
TEST(UserFolders, ThePicturesFolderComesFromUserDirs)
{
    struct Case {
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/me/Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "none"},  // the home folder: no pictures folder
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "none"},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", "none"},
        {"XDG_PICTURES_DIRECTORY=\"/x\"\n", "none"},
        {"XDG_PICTURES_DIR=/unquoted\n", "none"},
        {"", "none"},
    };
    for (const auto& [text, folder] : cases) {
        EXPECT_EQ(shown(platform::pictures_folder_in_user_dirs(text, "/home/me")), folder) << text;
    }
}

TEST(UserFolders, ScreenshotsGoToThePicturesFolderOrElseTheDataFolder)
{
    ScratchFolder scratch;
    // The rows are given config.c_str(), so a named local keeps that pointer good for as long as
    // the table is used.
    const std::string config = scratch.path().string();
    // The file lies directly in the folder XDG_CONFIG_HOME names. No other input mentions Bilder,
    // so a result with it must have come from here.
    scratch.write("user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    struct Case {
        FolderEnvironment environment;
        std::string folder;
    };
    // The sources are tried in order: XDG_PICTURES_DIR, user-dirs.dirs, XDG_DATA_HOME, then
    // .local/share in the home folder. In the third row XDG_PICTURES_DIR is the home folder
    // itself, which is passed over, so the file decides.
    const Case cases[] = {
        {{.xdg_pictures_dir = "/pics", .home = "/home/me"}, "/pics/tesseravoltix"},
        {{.xdg_config_home = config.c_str(), .home = "/home/me"}, "/home/me/Bilder/tesseravoltix"},
        {{.xdg_config_home = config.c_str(), .xdg_pictures_dir = "/home/me", .home = "/home/me"},
         "/home/me/Bilder/tesseravoltix"},
        {{.xdg_config_home = "/nowhere", .xdg_data_home = "/data", .home = "/home/me"},
         "/data/tesseravoltix/screenshots"},
        {{.xdg_config_home = "/nowhere", .home = "/home/me"}, "/home/me/.local/share/tesseravoltix/screenshots"},
        {{}, "none"},
    };
    for (const auto& [environment, folder] : cases) {
        EXPECT_EQ(shown(platform::default_screenshot_folder(environment)), folder);
    }
}

}  // namespace
