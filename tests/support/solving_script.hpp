// An input script for the real program that opens picture 0 from the menu and solves it: the
// drags are worked out by playing the same seed in this process, where the shuffle comes out alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

struct SolvingScript {
    std::string text;               // the script, its seed line first
    std::size_t solving_frame = 0;  // the frame (from 1) whose release solves and saves
    std::size_t frame_count = 0;
    Bytes progress_after;  // the progress file the save writes
};

// Frames: `idle_before` with nothing held, A, the drags (the last release solves and saves),
// `idle_after` with nothing held.
// `progress_before` is the progress file the run starts with (empty: none).
SolvingScript solving_script(std::uint64_t seed, const Bytes& progress_before, int idle_before, int idle_after);

// From a first run with no progress file: pictures 0 to count - 1 (count <= 10) opened from the
// menu with the D-pad (R for the second page) and A, and solved one after another, each solved
// state left with A. `progress_after` is the file after the last save.
SolvingScript solving_script_in_a_row(std::uint64_t seed, int count);

// The first-run defaults with pictures 9 to 12 solved and picture 17 locked: progress that a
// default file does not hold, and that solving picture 0 changes.
Bytes earlier_progress();

}  // namespace testing_support
