// The sftd_ text calls: printf-style lines drawn on the frame being drawn, and their widths.
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "render/draw_capture.hpp"
#include "render/screens.hpp"
#include "sftd.h"
#include "text/font.hpp"
#include "text/text.hpp"

namespace {

// Lines are formatted into this many bytes: longer text is cut to one less.
constexpr std::size_t line_buffer_size = 256;

std::string_view cut_to_line(const char* text) { return {text, strnlen(text, line_buffer_size - 1)}; }

// Copies the text into the line as vsnprintf would, cut to fit; returns the text's length.
int copy_line(char (&line)[line_buffer_size], const char* text)
{
    const std::size_t length = std::strlen(text);
    const std::size_t kept = std::min(length, line_buffer_size - 1);
    std::memcpy(line, text, kept);
    line[kept] = '\0';
    return static_cast<int>(std::min<std::size_t>(length, INT_MAX));
}

// The line as vsnprintf makes it, without its work where there is nothing to format (most of the
// game's lines): a format with no conversion is the line itself, "%s" its argument.
int format_line(char (&line)[line_buffer_size], const char* format, std::va_list arguments)
{
    if (std::strchr(format, '%') == nullptr) return copy_line(line, format);
    if (std::strcmp(format, "%s") == 0) {
        std::va_list copy;
        va_copy(copy, arguments);
        const char* text = va_arg(copy, const char*);
        va_end(copy);
        if (text != nullptr) return copy_line(line, text);
    }
    return std::vsnprintf(line, sizeof line, format, arguments);
}

void paint_line(platform::Canvas& canvas, const platform::CanvasArea& clip, const platform::TextCall& call,
                std::string_view line)
{
    platform::draw_text(canvas, *call.font, call.x, call.y, call.colour, call.size, line, clip);
}

}  // namespace

extern "C" void sftd_draw_textf(sftd_font* font, int x, int y, unsigned int color, unsigned int size,
                                const char* format, ...)
{
    if (font == nullptr || !platform::frame_open() || format == nullptr) return;
    char line[line_buffer_size];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = format_line(line, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    platform::capture_text(x, y, color, size, line);
    // Laid out now, so that glyphs are rasterised in the order the lines come, unless the image
    // shows the line at this place already.
    const std::string_view shown = cut_to_line(line);
    const platform::TextCall call{paint_line, font, font->serial, x, y, color, size};
    const platform::CanvasArea* known = font->face != nullptr ? platform::ink_shown_before(call, shown) : nullptr;
    platform::add_text_to_frame(call, shown, known != nullptr ? *known : platform::text_ink(*font, x, y, size, shown));
}

// Measured like a drawn line, so text is cut at the same byte.
extern "C" int sftd_get_text_width(sftd_font* font, unsigned int size, const char* text)
{
    if (font == nullptr || text == nullptr) return 0;
    return platform::text_width(*font, size, cut_to_line(text));
}
