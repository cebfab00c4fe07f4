// What the settings fuzz target checks for any bytes read as settings.ini: every problem names a
// line of the text, and the settings read, written back, read again the same, without problems.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Empty when all is well, else what went wrong.
std::string settings_problem(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
