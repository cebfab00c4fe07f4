// The XDG rules for the config, data and pictures folders, and reading user-dirs.dirs.
#include "window/core/user_folders.hpp"

#include <cstdlib>
#include <string>

#include "system/regular_file.hpp"

namespace platform {
namespace {

constexpr const char* game_folder = "tesseravoltix";

bool absolute(const char* value) { return value != nullptr && value[0] == '/'; }

std::optional<std::filesystem::path> base_folder(const char* xdg_value, const char* home, const char* under_home)
{
    if (absolute(xdg_value)) return std::filesystem::path(xdg_value);
    if (absolute(home)) return std::filesystem::path(home) / under_home;
    return std::nullopt;
}

// "/home/me/" and "/home/me" are one folder.
std::filesystem::path normal_folder(const std::filesystem::path& folder)
{
    std::filesystem::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

bool is_home(const std::filesystem::path& folder, const char* home)
{
    return home != nullptr && normal_folder(folder) == normal_folder(home);
}

// The value of NAME="..." with a leading $HOME replaced; the file's own quoting rules are no more.
std::optional<std::string> user_dirs_value(std::string_view text, std::string_view name, const char* home)
{
    std::istringstream lines{std::string(text)};
    std::string line;
    std::optional<std::string> value;
    while (std::getline(lines, line)) {
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != '=') continue;
        std::string quoted = line.substr(name.size() + 1);
        if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') continue;
        std::string folder = quoted.substr(1, quoted.size() - 2);
        if (folder.starts_with("$HOME")) {
            if (!absolute(home)) continue;
            folder = std::string(home) + folder.substr(5);
        }
        value = folder;  // the last line wins
    }
    return value;
}

// user-dirs.dirs is a few lines; like every file the player controls it is read only when it is
// a regular file (a FIFO there would stop start-up for good), and else counts as empty.
constexpr std::size_t max_user_dirs_bytes = 64 * 1024;

std::string file_text(const std::filesystem::path& file) { return read_regular_file(file, max_user_dirs_bytes).text; }

std::optional<std::filesystem::path> pictures_folder(const FolderEnvironment& environment)
{
    if (absolute(environment.xdg_pictures_dir) && !is_home(environment.xdg_pictures_dir, environment.home)) {
        return std::filesystem::path(environment.xdg_pictures_dir);
    }
    const auto config_home = base_folder(environment.xdg_config_home, environment.home, ".config");
    if (!config_home) return std::nullopt;
    return pictures_folder_in_user_dirs(file_text(*config_home / "user-dirs.dirs"), environment.home);
}

}  // namespace

FolderEnvironment FolderEnvironment::of_this_process()
{
    return {std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("XDG_PICTURES_DIR"),
            std::getenv("HOME")};
}

std::optional<std::filesystem::path> default_config_folder(const FolderEnvironment& environment)
{
    const auto config_home = base_folder(environment.xdg_config_home, environment.home, ".config");
    if (!config_home) return std::nullopt;
    return *config_home / game_folder;
}

std::optional<std::filesystem::path> pictures_folder_in_user_dirs(std::string_view user_dirs, const char* home)
{
    const auto value = user_dirs_value(user_dirs, "XDG_PICTURES_DIR", home);
    if (!value || !absolute(value->c_str()) || is_home(*value, home)) return std::nullopt;
    return std::filesystem::path(*value);
}

std::optional<std::filesystem::path> default_screenshot_folder(const FolderEnvironment& environment)
{
    if (const auto pictures = pictures_folder(environment)) return *pictures / game_folder;
    const auto data_home = base_folder(environment.xdg_data_home, environment.home, ".local/share");
    if (!data_home) return std::nullopt;
    return *data_home / game_folder / "screenshots";
}

}  // namespace platform
