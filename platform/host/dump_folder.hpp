// The folder frames are dumped into, made ready before the first frame.
#pragma once

#include <filesystem>

namespace platform {

// Creates the folder (and its parents) when missing; throws HostError when it cannot be made or is
// not a folder.
void make_dump_folder(const std::filesystem::path& folder);

}  // namespace platform
