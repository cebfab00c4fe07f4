// Reading the page's seed parameter.
#include "web/page_settings.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

std::optional<std::uint64_t> parse_seed(std::string_view text)
{
    // The empty text needs its own test because all_of is true for no characters. A sign, a space
    // or a trailing letter, as in "-5" or "12a", is refused here.
    const bool digits_only =
        !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!digits_only) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: 18446744073709551616 is one too many for 64 bits and gives
    // none.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace platform
