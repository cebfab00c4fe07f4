// What the key config fuzz target checks for any bytes read as keys.ini: every problem names a
// line of the text, and the configuration read, written back, reads again the same, without
// problems.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Empty when all is well, else what went wrong.
std::string key_config_problem(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
