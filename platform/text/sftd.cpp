// The sftd_ text calls: printf-style lines drawn on the frame being drawn, and their widths.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "render/draw_capture.hpp"
#include "render/screens.hpp"
#include "sftd.h"
#include "text/text.hpp"

namespace {

// Lines are formatted into this many bytes: longer text is cut to one less.
constexpr std::size_t line_buffer_size = 256;

std::string_view cut_to_line(const char* text) { return {text, strnlen(text, line_buffer_size - 1)}; }

}  // namespace

extern "C" void sftd_draw_textf(sftd_font* font, int x, int y, unsigned int color, unsigned int size,
                                const char* format, ...)
{
    platform::Canvas* surface = platform::frame_surface();
    if (font == nullptr || surface == nullptr || format == nullptr) return;
    char line[line_buffer_size];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    platform::capture_text(x, y, color, size, line);
    platform::draw_text(*surface, *font, x, y, color, size, cut_to_line(line));
}

// Measured like a drawn line, so text is cut at the same byte.
extern "C" int sftd_get_text_width(sftd_font* font, unsigned int size, const char* text)
{
    if (font == nullptr || text == nullptr) return 0;
    return platform::text_width(*font, size, cut_to_line(text));
}
