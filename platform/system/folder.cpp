// create_directories, and a file in the folder's place counted as an error.
#include "system/folder.hpp"

namespace platform {

std::error_code make_folder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder)) return {};
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return error;
}

}  // namespace platform
