// Which of the game's failed file calls are real trouble, in what words, and who hears of them.
#include "system/file_failure.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "system/sdmc.hpp"
#include "system/sdmc_files.hpp"

namespace platform {
namespace {

FileFailureListener* current_listener = nullptr;

bool read_only_mode(std::string_view mode) { return mode.starts_with('r') && mode.find('+') == std::string_view::npos; }

bool folder_missing(const std::filesystem::path& folder)
{
    struct stat status {};
    return stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
}

std::string access_reason(const std::optional<std::filesystem::path>& file)
{
    if (file && read_only_file(*file)) return "read-only file";
    if (file && !folder_missing(file->parent_path()) && access(file->parent_path().c_str(), W_OK) != 0)
        return "read-only folder";
    return "permission denied";
}

}  // namespace

bool expected_failure(FileCall call, const char* mode, int error)
{
    switch (call) {
    case FileCall::open:
        // Reads probe; an update of a file that is not there yet is the first start.
        if (mode != nullptr && read_only_mode(mode)) return true;
        return error == ENOENT && mode != nullptr && std::string_view(mode).starts_with('r');
    case FileCall::remove:
        return error == ENOENT;
    case FileCall::rename:
        return error == EEXIST;  // the card's rule; the game removes the old file and renames again
    default:
        return false;
    }
}

std::string failure_reason(int error, const std::optional<std::filesystem::path>& file)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return access_reason(file);
    case ENOSPC:
        return "disk full";
    case EDQUOT:
        return "disk quota reached";
    case EROFS:
        return "read-only disk";
    case EISDIR:
        return "a folder is in the file's place";
    case ENODEV:
    case ENXIO:
        return "not a regular file";
    case ELOOP:
        return "too many links";
    case ENOENT:
        if (file && folder_missing(file->parent_path())) return "folder missing";
        break;
    default:
        break;
    }
    return std::strerror(error);
}

FileFailureListener::FileFailureListener(std::function<void(const FileFailure&)> listener)
    : listener_(std::move(listener))
{
    current_listener = this;
}

FileFailureListener::~FileFailureListener()
{
    if (current_listener == this) current_listener = nullptr;
}

void file_call_failed(FileCall call, const char* mode, const char* game_path, int error)
{
    if (current_listener == nullptr || expected_failure(call, mode, error)) return;
    const std::string name = game_path == nullptr ? "" : game_path;
    const auto file = name.empty() ? std::nullopt : sdmc_resolve(name);
    try {
        current_listener->listener_(FileFailure{call, name, error, failure_reason(error, file)});
    } catch (...) {
        // only a notice is lost: the game says on standard error what went wrong
    }
    errno = error;
}

}  // namespace platform
