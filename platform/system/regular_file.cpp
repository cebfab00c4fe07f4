// open(O_NONBLOCK), fstat, then read in blocks up to the cap.
#include "system/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Owns one descriptor and closes it on every way out of read_regular_file; a negative number, from
// a failed open, is left alone. Copying is forbidden because two owners would close it twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileText failed(ReadFailure failure, std::string reason) { return {{}, failure, std::move(reason)}; }

FileText failed_with_errno(int error)
{
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist by that name.
    const bool missing = error == ENOENT || error == ENOTDIR;
    return failed(missing ? ReadFailure::missing : ReadFailure::unreadable, std::strerror(error));
}

std::string size_words(std::size_t bytes)
{
    // 2097152 reads "2 MiB", while 1500000 is no whole number of mebibytes and reads "1500000
    // bytes".
    if (bytes % mebibyte == 0) return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

FileText too_large(std::size_t max_bytes)
{
    return failed(ReadFailure::too_large, "is larger than " + size_words(max_bytes));
}

// Reads to the end of the descriptor; one byte past the cap is enough to know it is too large.
FileText read_all(int fd, std::size_t max_bytes, std::size_t size_hint)
{
    FileText result;
    // The hint only saves reallocations; the loop below goes by what read returns.
    result.text.reserve(size_hint < max_bytes ? size_hint : max_bytes);
    char block[65536];
    while (true) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) return result;
        if (got < 0) {
            if (errno == EINTR) continue;
            return failed(ReadFailure::unreadable, std::strerror(errno));
        }
        // Checked before appending, so the text never exceeds the cap: with a cap of 100 and 70
        // bytes held, a block of 31 is refused and one of 30 is kept. What was read so far is
        // dropped.
        if (result.text.size() + static_cast<std::size_t>(got) > max_bytes) return too_large(max_bytes);
        result.text.append(block, static_cast<std::size_t>(got));
    }
}

}  // namespace

const char* kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    // Regular files would land here too, so callers ask only after S_ISREG has said no.
    return "is a special file";
}

int open_regular_file(const std::filesystem::path& file, int flags, struct stat& info)
{
    // Zeroed so that a failed open leaves st_mode at 0, by which read_regular_file tells it from a
    // file of the wrong kind.
    info = {};
    // The mode 0666, less the umask, matters only when `flags` contains O_CREAT.
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Chosen before close and assigned after it, since close may change errno.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FileText read_regular_file(const std::filesystem::path& file, std::size_t max_bytes)
{
    struct stat info {};
    const Descriptor fd(open_regular_file(file, O_RDONLY | O_NOCTTY | O_CLOEXEC, info));
    if (fd.get() < 0) {
        // A set mode means the open succeeded but the file was refused for its kind; errno then
        // says less than kind_of does.
        if (info.st_mode != 0) {
            return failed(ReadFailure::not_regular, std::string(kind_of(info.st_mode)) + ", not a regular file");
        }
        return failed_with_errno(errno);
    }
    // Compared in 64 bits: a length past a 32-bit size_t is too large, not a wrapped small one.
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return too_large(max_bytes);
    // The size was true only at fstat; read_all counts again in case the file has grown.
    return read_all(fd.get(), max_bytes, static_cast<std::size_t>(info.st_size));
}

// Descriptor 0 is not wrapped in a Descriptor, so it stays open afterwards.
FileText read_standard_input(std::size_t max_bytes) { return read_all(STDIN_FILENO, max_bytes, 0); }

}  // namespace platform
