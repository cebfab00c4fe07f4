// Lines of plain text and strings put together directly; the rest through vsnprintf.
#include "text/line_format.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace platform {

int format_line(char (&line)[line_buffer_size], const char* format, std::va_list arguments)
{
    constexpr std::size_t room = line_buffer_size - 1;
    std::size_t length = 0;  // of the whole line, as vsnprintf counts it
    // Copies only what still fits but counts everything: with 250 bytes in the line, a 10-byte
    // piece has 5 copied and length becomes 260.
    const auto put = [&](const char* text, std::size_t count) {
        if (length < room) std::memcpy(line + length, text, std::min(count, room - length));
        length += count;
    };
    // Strings are taken from a copy, so that the fallback to vsnprintf still finds `arguments` at
    // the first one.
    std::va_list strings;
    va_copy(strings, arguments);
    bool plain = true;
    for (const char* at = format; plain && *at != '\0';) {
        const char* percent = std::strchr(at, '%');
        if (percent == nullptr) {
            put(at, std::strlen(at));
            break;
        }
        put(at, static_cast<std::size_t>(percent - at));
        if (percent[1] == '%') {
            put("%", 1);
        } else if (percent[1] == 's') {
            const char* text = va_arg(strings, const char*);
            if (text != nullptr) put(text, std::strlen(text));
            plain = text != nullptr;
        } else {
            // A lone '%' at the end of the format lands here too; the loop tests `plain` before
            // reading `at`, which by then points past the terminator.
            plain = false;
        }
        at = percent + 2;
    }
    va_end(strings);
    // Starts over from the beginning of the line, overwriting whatever was put there.
    if (!plain) return std::vsnprintf(line, sizeof line, format, arguments);
    line[std::min(length, room)] = '\0';
    return static_cast<int>(std::min<std::size_t>(length, INT_MAX));
}

}  // namespace platform
