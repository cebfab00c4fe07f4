// The game's file calls, sent into the SD folder, with the faults a test can inject.
#include "system/sdmc.hpp"

#include <cerrno>
#include <string_view>

namespace platform {
namespace {

std::filesystem::path root_folder;  // empty until start-up names it: then there is no card
FileFaults faults;
long bytes_written_since_faults_set = 0;

constexpr std::string_view sd_device = "sdmc";

// The part of the path after its device name ("sdmc:/x" -> "/x"), or nothing for another device.
std::optional<std::string_view> strip_device(std::string_view path)
{
    const auto colon = path.find(':');
    const auto slash = path.find('/');
    const bool names_device = colon != std::string_view::npos && colon < slash;
    if (!names_device) return path;
    if (path.substr(0, colon) != sd_device) return std::nullopt;
    return path.substr(colon + 1);
}

std::optional<std::filesystem::path> join_inside_root(std::string_view relative)
{
    std::filesystem::path result = root_folder;
    while (!relative.empty()) {
        const auto slash = relative.find('/');
        const auto part = relative.substr(0, slash);
        relative = slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        result /= part;
    }
    return result;
}

// The whole items of `size` bytes that may still be written before the injected fault.
size_t items_allowed(size_t size, size_t count)
{
    if (faults.fail_write_after < 0 || size == 0) return count;
    const long left = faults.fail_write_after - bytes_written_since_faults_set;
    if (left <= 0) return 0;
    const size_t fit = static_cast<size_t>(left) / size;
    return fit < count ? fit : count;
}

}  // namespace

void set_sdmc_root(const std::filesystem::path& root) { root_folder = root; }

const std::filesystem::path& sdmc_root() { return root_folder; }

std::optional<std::filesystem::path> sdmc_resolve(const std::string& game_path)
{
    if (root_folder.empty() || game_path.empty()) return std::nullopt;
    const auto relative = strip_device(game_path);
    if (!relative) return std::nullopt;
    return join_inside_root(*relative);
}

void set_file_faults(const FileFaults& new_faults)
{
    faults = new_faults;
    bytes_written_since_faults_set = 0;
}

void clear_file_faults() { set_file_faults({}); }

}  // namespace platform

using platform::faults;

extern "C" {

FILE* sdmc_fopen(const char* path, const char* mode)
{
    if (faults.fail_open) {
        errno = EIO;
        return nullptr;
    }
    const auto host_path = platform::sdmc_resolve(path);
    if (!host_path) {
        errno = EACCES;
        return nullptr;
    }
    return std::fopen(host_path->c_str(), mode);
}

size_t sdmc_fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    return std::fread(buffer, size, count, stream);
}

size_t sdmc_fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    const size_t allowed = platform::items_allowed(size, count);
    const size_t written = allowed == 0 ? 0 : std::fwrite(buffer, size, allowed, stream);
    platform::bytes_written_since_faults_set += static_cast<long>(written * size);
    if (allowed < count) errno = ENOSPC;
    return written;
}

int sdmc_fclose(FILE* stream)
{
    const int result = std::fclose(stream);
    if (!faults.fail_close) return result;
    errno = EIO;
    return EOF;
}

int sdmc_rename(const char* from, const char* to)
{
    if (faults.fail_rename) {
        errno = EIO;
        return -1;
    }
    const auto host_from = platform::sdmc_resolve(from);
    const auto host_to = platform::sdmc_resolve(to);
    if (!host_from || !host_to) {
        errno = EACCES;
        return -1;
    }
    return std::rename(host_from->c_str(), host_to->c_str());
}

int sdmc_remove(const char* path)
{
    const auto host_path = platform::sdmc_resolve(path);
    if (!host_path) {
        errno = EACCES;
        return -1;
    }
    return std::remove(host_path->c_str());
}

}  // extern "C"
