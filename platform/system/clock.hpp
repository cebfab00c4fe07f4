// The clock behind osGetTime: the computer's clock, or a fixed reading for replayable runs.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds from 1 January 1900 to 1 January 1970, the start of the computer's clock.
inline constexpr std::uint64_t ms_from_1900_to_1970 = 2208988800000ull;

// From now on osGetTime() reads exactly `ms_since_1900` (so srand(osGetTime()) repeats a run).
void fix_clock(std::uint64_t ms_since_1900);
// osGetTime() follows the computer's clock again.
void release_clock();

}  // namespace platform
