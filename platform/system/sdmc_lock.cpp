// flock(LOCK_EX | LOCK_NB) on the lock file, the holder's pid written in it for the message.
#include "system/sdmc_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

constexpr int open_flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int open_lock_file(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | open_flags, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
    return ::open(file.c_str(), O_RDONLY | open_flags);  // a lock file we may not write is still a lock
}

// The pid the holder wrote, as text; empty when it wrote none (yet).
std::string holder_pid(int fd)
{
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    for (ssize_t at = 0; at < got && text[at] >= '0' && text[at] <= '9'; ++at) pid += text[at];
    return pid;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void write_own_pid(int fd)
{
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

SdmcLock::SdmcLock(const std::filesystem::path& folder) : file_(folder / sdmc_lock_file_name)
{
    const std::string in_use = "the SD folder " + folder.string() + " is in use by another TESSERAVOLTIX";
    // A game that ends removes the file while it holds the lock; one opened just before that is
    // locked but no longer the folder's, so it is dropped and the name opened again.
    for (int tries = 0; tries < 100; ++tries) {
        const int fd = open_lock_file(file_);
        if (fd < 0) {
            if (errno == ELOOP)
                throw SdmcLockError("cannot lock the SD folder " + folder.string() + ": " + file_.string() +
                                    " is a link");
            return;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            throw SdmcLockError("cannot lock the SD folder " + folder.string() + ": " + file_.string() +
                                " is not a regular file");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held_elsewhere = errno == EWOULDBLOCK;
            const std::string pid = held_elsewhere ? holder_pid(fd) : "";
            ::close(fd);
            if (!held_elsewhere) return;  // no locks on this file system
            throw SdmcLockError(in_use + (pid.empty() ? "" : " (pid " + pid + ")"));
        }
        struct stat named {};
        if (::lstat(file_.c_str(), &named) == 0 && same_file(opened, named)) {
            fd_ = fd;
            write_own_pid(fd_);
            return;
        }
        ::close(fd);
    }
    throw SdmcLockError(in_use);
}

SdmcLock::~SdmcLock()
{
    if (fd_ < 0) return;
    ::unlink(file_.c_str());
    ::close(fd_);
}

}  // namespace platform
