// Opening and closing the game's files in the SD folder as the card would: only regular files,
// never waiting on one, a file without write permission read-only as the card's read-only
// attribute makes it, and what is written on the disk before a stream is called closed.
#pragma once

#include <cstdio>
#include <filesystem>

namespace platform {

enum class FollowLink { yes, no };

// The card's read-only attribute: an existing regular file that no one may write (no write
// permission bit). Such a file is never opened to write.
bool read_only_file(const std::filesystem::path& path);

// Like fopen(path, mode) for the modes r, w and a, with + and x, b ignored. Fails (null, errno)
// for a bad mode (EINVAL), a folder (EISDIR), anything else that is not a regular file (ENODEV:
// a FIFO, a device, a socket; it is never waited on), a write mode on a file that no one may
// write (EACCES, even for root; nothing is cut), and with FollowLink::no a link (ELOOP). A file
// created exclusively ('x') is never created through a link.
FILE* open_card_file(const std::filesystem::path& path, const char* mode, FollowLink follow);

// fclose after the stream's data has reached the disk (fflush and fsync when it was open for
// writing); EOF with errno when any of it failed. The stream is closed either way.
int close_card_file(FILE* stream);

// fsync of a folder, so that a rename in it lasts a power cut.
void sync_folder(const std::filesystem::path& folder);

}  // namespace platform
