// Reading a file the player gave us without trusting what it is: opened without blocking, read
// only when it is a regular file, never past a size fit for it.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

enum class ReadFailure {
    none,
    missing,      // nothing by that name (or a link to nothing)
    not_regular,  // a folder, a FIFO, a device, a socket
    too_large,    // more than the cap
    unreadable,   // no access, or reading failed
};

struct FileText {
    std::string text;
    ReadFailure failure = ReadFailure::none;
    std::string reason;  // for a message after the file's name: "is a FIFO, not a regular file"

    bool ok() const { return failure == ReadFailure::none; }
};

inline constexpr std::size_t mebibyte = 1024 * 1024;

// Opens `file` with `flags` (plus O_NONBLOCK while opening, so a FIFO is never waited on) and
// returns the descriptor, in blocking mode, when it is a regular file; `info` then holds its status.
// Otherwise -1 with errno: the open's own, or EISDIR for a folder and ENODEV for any other kind
// (`info` holds the kind).
int open_regular_file(const std::filesystem::path& file, int flags, struct stat& info);

// What a kind of file other than a regular one is, for a message: "is a FIFO".
const char* kind_of(mode_t mode);

// The whole file, when it is a regular file of at most `max_bytes`. A FIFO, a device or a folder
// is never read (so never waited on), and a file that grows while it is read stops at the cap.
FileText read_regular_file(const std::filesystem::path& file, std::size_t max_bytes);

// Standard input to its end, at most `max_bytes`: whatever it is, the player chose it.
FileText read_standard_input(std::size_t max_bytes);

}  // namespace platform
