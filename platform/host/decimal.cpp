// Strict decimal parsing: the whole text must be digits that fit 64 bits.
#include "host/decimal.hpp"

#include <charconv>

namespace platform {

std::optional<std::uint64_t> parse_decimal(std::string_view text)
{
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace platform
