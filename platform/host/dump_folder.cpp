// Making the dump folder, shared by the headless and the window host.
#include "host/dump_folder.hpp"

#include <system_error>

#include "host/host_error.hpp"

namespace platform {

void make_dump_folder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder)) return;
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    throw HostError("cannot make the dump folder " + folder.string() + ": " + error.message());
}

}  // namespace platform
