// The sftd_ text calls: printf-style lines drawn on the frame being drawn, and their widths.
#include <cstdarg>
#include <cstring>
#include <string_view>

#include "render/draw_capture.hpp"
#include "render/screens.hpp"
#include "sftd.h"
#include "text/font.hpp"
#include "text/line_format.hpp"
#include "text/text.hpp"

namespace {

std::string_view cut_to_line(const char* text) { return {text, strnlen(text, platform::line_buffer_size - 1)}; }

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
    char line[platform::line_buffer_size];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = platform::format_line(line, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    platform::capture_text(x, y, color, size, line);
    // Laid out now, so that glyphs are rasterised in the order the lines come, unless the image
    // shows the line at this place already.
    const std::string_view shown = cut_to_line(line);
    const platform::TextCall call{paint_line, font, font->serial, x, y, color, size};
    if (font->face != nullptr && platform::add_text_shown_before(call, shown)) return;
    platform::add_text_to_frame(call, shown, platform::text_ink(*font, x, y, size, shown));
}

// Measured like a drawn line, so text is cut at the same byte.
extern "C" int sftd_get_text_width(sftd_font* font, unsigned int size, const char* text)
{
    if (font == nullptr || text == nullptr) return 0;
    return platform::text_width(*font, size, cut_to_line(text));
}
