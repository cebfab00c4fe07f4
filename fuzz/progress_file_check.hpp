// What the progress file fuzz target checks for any bytes written as the progress file in an SD
// folder of its own: the game's start-up (Load, checkunlock) takes the flags the file
// holds and the defaults for the rest, and a Save then writes exactly 162 bytes of 0s and 1s that
// read back to the same progress.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Empty when all is well, else what went wrong.
std::string progress_file_problem(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
