// Formatting a line of text as sftd_draw_textf does: printf's rules, into a line of 255 bytes.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// Lines are formatted into this many bytes: longer text is cut to one less.
inline constexpr std::size_t line_buffer_size = 256;

// What vsnprintf writes and returns for the format, without its work for what most lines hold:
// text with "%s" and "%%" only. Any other conversion, or a null string, goes to vsnprintf.
int format_line(char (&line)[line_buffer_size], const char* format, std::va_list arguments);

}  // namespace platform
