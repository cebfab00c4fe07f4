// What the player files' fuzz target checks for any bytes, read as keys.ini and as settings.ini:
// every problem names a line of the text and says what is wrong, and what was read, written back,
// reads again the same, without problems.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Empty when all is well, else what went wrong.
std::string player_files_problem(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
