// The SD folder's default place (the XDG data folder) and its creation.
#include "system/sdmc_folder.hpp"

#include <cstdlib>
#include <system_error>

#include "system/folder.hpp"

namespace platform {
namespace {

// Must stay relative: path's / operator drops its left side when the right side is absolute, so
// the base folder would be lost.
const std::filesystem::path folder_in_data_home = std::filesystem::path("tesseravoltix") / "sdmc";

// The null test comes first because getenv gives null for an unset variable; an empty string fails
// on its terminating zero, a relative path on its first character.
bool usable_base(const char* value) { return value != nullptr && value[0] == '/'; }

}  // namespace

std::filesystem::path default_sdmc_folder(const char* xdg_data_home, const char* home)
{
    if (usable_base(xdg_data_home)) return std::filesystem::path(xdg_data_home) / folder_in_data_home;
    // With XDG_DATA_HOME "data" and HOME "/home/u", this gives
    // /home/u/.local/share/tesseravoltix/sdmc.
    if (usable_base(home)) return std::filesystem::path(home) / ".local" / "share" / folder_in_data_home;
    throw SdmcFolderError("no SD folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
}

std::filesystem::path default_sdmc_folder()
{
    return default_sdmc_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void prepare_sdmc_folder(const std::filesystem::path& folder)
{
    const std::error_code error = make_folder(folder);
    if (!error) return;
    throw SdmcFolderError("cannot use " + folder.string() + " as the SD folder: " + error.message());
}

}  // namespace platform
