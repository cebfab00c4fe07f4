// What the input script fuzz target checks for any bytes: the parser either reads a script or
// names the file and line that is wrong, and what it reads survives writing and reading again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Empty when all is well, else what went wrong.
std::string input_script_problem(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
