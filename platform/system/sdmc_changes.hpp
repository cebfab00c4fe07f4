// How many times the game's file calls have changed the SD folder: a file made, cut, written,
// renamed or removed there (this run's temporary files and the leftovers it takes over too). A
// host that keeps a copy of the folder elsewhere (the page, in the browser's storage) compares it
// with the count it last copied, so it never reads the folder to learn whether anything changed.
#pragma once

#include <cstdint>

namespace platform {

// Only grows, over every run of the process; a stream counts once it is closed, when what it
// wrote is in the file.
std::uint64_t sdmc_changes();

// Said by the SD folder's calls after each change they made.
void count_sdmc_change();

}  // namespace platform
