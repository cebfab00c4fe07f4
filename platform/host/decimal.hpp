// Whole numbers as a person types them on the command line or in an input script.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Plain decimal digits only (no sign, no spaces, no "0x"); nothing when not that or too large.
std::optional<std::uint64_t> parse_decimal(std::string_view text);

}  // namespace platform
