// What the page's address asks of the game: ?seed=N fixes the clock at N milliseconds, as the
// desktop's --seed does, so that the columns shuffle alike on every load.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// A decimal number 0..2^64-1, digits only; anything else is none.
std::optional<std::uint64_t> parse_seed(std::string_view text);

}  // namespace platform
