// Text from a file put into a message: short, and harmless on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t quoted_text_length = 80;

// At most `most` characters of `text`, then "..." when it went on. Control characters (C0, DEL,
// C1), the invisible byte-order mark and bytes that are not UTF-8 become escapes (\n, \t, \r,
// \xNN), so no escape sequence reaches the terminal; other UTF-8 characters stay as they are.
std::string quoted_text(std::string_view text, std::size_t most = quoted_text_length);

}  // namespace platform
