// create_directories, and a file in the folder's place counted as an error; nothing throws.
#include "system/folder.hpp"

namespace platform {

std::error_code make_folder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::error_code status_error;
    const auto status = std::filesystem::status(folder, status_error);
    if (std::filesystem::is_directory(status)) return {};
    if (error) return error;
    if (status_error) return status_error;
    return std::make_error_code(std::errc::not_a_directory);
}

}  // namespace platform
