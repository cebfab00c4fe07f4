// The text engine on any Canvas: one line of bytes drawn or measured with a font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.hpp"
#include "sftd.h"

namespace platform {

// Draws the line with its top-left at (x, y), the baseline at y + size. Each byte is a character
// code; glyph pixels show the colour at opacity alpha x coverage / 255. No line breaks.
void draw_text(Canvas& canvas, sftd_font& font, int x, int y, std::uint32_t colour, unsigned size,
               std::string_view text);
// The same, only the pixels inside `clip` (a block of the canvas).
void draw_text(Canvas& canvas, sftd_font& font, int x, int y, std::uint32_t colour, unsigned size,
               std::string_view text, const CanvasArea& clip);

// The block holding every pixel draw_text can change for the line (empty for none), clamped
// to the range of int. Lays the line out as drawing does, glyphs rasterised on first need.
CanvasArea text_ink(sftd_font& font, int x, int y, unsigned size, std::string_view text);

// Pixels the pen advances over the line at that size, kerning included.
int text_width(sftd_font& font, unsigned size, std::string_view text);

// The line as it fits in `width` pixels at that size: whole when it fits, else with characters
// taken from its middle and "..." in their place, so that both ends show (a path keeps its file's
// name); "..." alone when not even one character of each end fits.
std::string fit_text_width(sftd_font& font, unsigned size, std::string_view text, int width);

// The text broken at its spaces into lines that fit in `width` pixels at that size, as many
// words on each as fit; a word wider than `width` is a line of its own (too wide still).
std::vector<std::string> wrapped_lines(sftd_font& font, unsigned size, std::string_view text, int width);

}  // namespace platform
