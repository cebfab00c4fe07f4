// O_CREAT|O_EXCL|O_NOFOLLOW, write to the end, fsync, rename, fsync of the folder.
#include "system/new_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform {
namespace {

// Paths the thrown error's text: what() holds the path followed by the system's words for `error`.
// Callers pass errno straight in, before another call can change it.
[[noreturn]] void fail(const std::filesystem::path& path, int error)
{
    throw std::system_error(error, std::generic_category(), path.string());
}

// Best effort: a folder that cannot be opened or flushed (some file systems) leaves the rename as
// the kernel keeps it.
void flush_folder(const std::filesystem::path& folder)
{
    // The parent of a bare file name is empty, which open would refuse, so "." stands for the
    // current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::filesystem::path> final_target(std::filesystem::path path)
{
    namespace fs = std::filesystem;
    constexpr int most_links = 40;
    // Each round follows one link: /a/link pointing to b/c becomes /a/b/c, and an absolute target
    // replaces the whole path. A name that does not exist is no link, so it is returned as it
    // stands. The bound ends a loop of links.
    for (int links = 0; links < most_links; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    errno = ELOOP;
    return std::nullopt;
}

std::filesystem::path part_file_beside(const std::filesystem::path& file)
{
    // save.txt in process 123 gives save.txt.123.part. Staying in the same folder keeps the later
    // rename within one file system.
    return file.string() + '.' + std::to_string(::getpid()) + ".part";
}

NewFile::NewFile(std::filesystem::path path) : path_(std::move(path))
{
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Throwing here means the destructor never runs, so a file that already held the name is not
    // unlinked.
    if (fd_ < 0) fail(path_, errno);
}

NewFile::~NewFile()
{
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
}

void NewFile::write(std::string_view bytes)
{
    // write may take only part: of 10 bytes it can accept 4, and the next round offers the other
    // 6.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(path_, written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void NewFile::close_flushed()
{
    const int fd = fd_;
    // Given up before anything can throw, so the destructor does not close the same number twice.
    fd_ = -1;
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a file system without fsync
    // Saved now because close may overwrite errno.
    const int flush_error = errno;
    if (::close(fd) != 0) fail(path_, errno);
    if (!flushed) fail(path_, flush_error);
}

void NewFile::keep()
{
    close_flushed();
    // Set only after the flush and close succeeded; if they throw, the destructor still removes
    // the file.
    kept_ = true;
}

void NewFile::keep_as(const std::filesystem::path& target)
{
    // The bytes reach the disk before the name does, so a crash after the rename does not leave
    // `target` naming unwritten data.
    close_flushed();
    if (::rename(path_.c_str(), target.c_str()) != 0) fail(target, errno);
    kept_ = true;
    flush_folder(target.parent_path());
}

}  // namespace platform
