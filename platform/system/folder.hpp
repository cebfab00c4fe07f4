// Making a folder ready: the SD folder, the dump folder, the screenshot folder.
#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

// Creates the folder and its parents when missing, without throwing. No error when it is a folder
// afterwards; otherwise why not (not_a_directory when a file stands in its place, a link loop,
// no access, a name too long ...).
std::error_code make_folder(const std::filesystem::path& folder);

}  // namespace platform
