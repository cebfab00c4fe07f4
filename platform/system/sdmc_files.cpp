// The SD folder's files opened without blocking, checked to be regular files, and synced on close.
#include "system/sdmc_files.hpp"

#include "system/regular_file.hpp"
#include "system/sdmc.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
namespace {

// Opens and closes stdio streams over checked descriptors. open_card_file turns the fopen mode
// into open flags, refuses to write read-only files, leaves the opening and the kind check to
// open_regular_file, and wraps the result with fdopen. close_card_file reads the access mode back
// from the descriptor, so nothing is remembered per stream. This switch governs fsync in
// close_card_file and sync_folder; flushing happens regardless.
bool sync_to_disk = true;

struct OpenMode {
    int flags;
    std::string stdio_mode;  // the same mode for fdopen, without b and x
};

std::optional<OpenMode> open_mode(std::string_view mode)
{
    if (mode.empty()) return std::nullopt;
    const bool update = mode.find('+') != std::string_view::npos;
    // "wb+" ends as O_RDWR | O_CREAT | O_TRUNC with the stdio mode "w+".
    OpenMode result{update ? O_RDWR : O_WRONLY, std::string(1, mode[0])};
    switch (mode[0]) {
    case 'r':
        result.flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        result.flags |= O_CREAT | O_TRUNC;
        break;
    case 'a':
        result.flags |= O_CREAT | O_APPEND;
        break;
    default:
        return std::nullopt;
    }
    if (update) result.stdio_mode += '+';
    if (mode.find('x') != std::string_view::npos) result.flags |= O_EXCL;
    return result;
}

// The access mode is a field, not separate bits, so it is masked and compared.
bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

FILE* fail(int error)
{
    errno = error;
    return nullptr;
}

}  // namespace

bool read_only_file(const std::filesystem::path& path)
{
    struct stat status {};
    // stat follows links, so the target's bits count; a missing file gives false and can still be
    // created.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0;
}

FILE* open_card_file(const std::filesystem::path& path, const char* mode, FollowLink follow)
{
    const auto parsed = open_mode(mode == nullptr ? "" : mode);
    if (!parsed) return fail(EINVAL);
    // Must come before the open, since O_TRUNC empties the file at once.
    if (writes(parsed->flags) && read_only_file(path)) return fail(EACCES);

    int flags = parsed->flags | O_CLOEXEC;
    if (follow == FollowLink::no) flags |= O_NOFOLLOW;
    struct stat status {};
    const int fd = open_regular_file(path, flags, status);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, parsed->stdio_mode.c_str());
    // A failed fdopen leaves the descriptor with us; after success the stream owns it.
    if (stream == nullptr) close(fd);
    return stream;
}

int close_card_file(FILE* stream)
{
    const int fd = fileno(stream);
    const bool written = writes(fcntl(fd, F_GETFL));
    // fsync covers only what the kernel has, so the stdio buffer must be flushed first.
    bool kept = std::fflush(stream) == 0;
    if (kept && written && sync_to_disk) kept = fsync(fd) == 0;
    // fclose may overwrite errno, so the earlier failure is saved and put back.
    const int error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!kept) errno = error;
    return kept && closed ? 0 : EOF;
}

void set_sync_to_disk(bool on) { sync_to_disk = on; }

void sync_folder(const std::filesystem::path& folder)
{
    if (!sync_to_disk) return;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace platform
