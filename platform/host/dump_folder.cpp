// Making the dump folder, shared by the headless and the window host.
#include "host/dump_folder.hpp"

#include <system_error>

#include "host/host_error.hpp"
#include "system/folder.hpp"

namespace platform {

void make_dump_folder(const std::filesystem::path& folder)
{
    const std::error_code error = make_folder(folder);
    if (!error) return;
    throw HostError("cannot make the dump folder " + folder.string() + ": " + error.message());
}

}  // namespace platform
