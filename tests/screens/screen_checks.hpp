// Pixel checks for the screen tests: copies of a drawn screen, reference text, region comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "sf2d.h"

namespace screen_checks {

inline constexpr std::uint32_t background = 0x9B6432FF;
inline constexpr std::uint32_t black = 0x000000FF;
inline constexpr std::uint32_t white = 0xFFFFFFFF;
inline constexpr std::uint32_t yellow = 0xFFFF00FF;
inline constexpr std::uint32_t red = 0xFF0000FF;

// The colour a cell of colour index `index` is drawn in: its colour table entry, bytes reversed.
std::uint32_t drawing_colour(std::uint16_t index);

// A screen image that outlives the next frame.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture copy_of(const platform::Canvas& canvas);

// The stored image of a screen as the last frame left it.
Picture screen_image(gfxScreen_t screen);

// One line of text as the game places it: top-left (x, y), colour, text size.
struct Line {
    int x, y;
    std::uint32_t colour;
    unsigned size;
    std::string text;
};

// What the screen shows when a frame draws nothing but these lines, each through sftd with "%s".
// It draws a frame of its own: copy the game's frame first.
Picture lines_alone(gfxScreen_t screen, const std::vector<Line>& lines);
Picture text_alone(gfxScreen_t screen, const Line& line);

// The pen advance of the text at size 8, as the game measures names.
int width_at_size_8(const std::string& text);

// Whether a 15 x 15 grid of cells shows these colour indices (row-major): cell (k, l) is read at
// (left + pitch k, top + pitch l).
bool shows_cells(const Picture& screen, int left, int top, int pitch, const std::uint16_t* cells);

// A rectangle of pixels: x in [left, right), y in [top, bottom).
struct Region {
    int left, top, right, bottom;
};

// Success when both pictures agree on every pixel of the region; otherwise the count of differing
// pixels and the first one.
testing::AssertionResult same_pixels(const Picture& actual, const Picture& expected, Region region);

// Success when every pixel of the region is `colour`.
testing::AssertionResult all_pixels(const Picture& actual, std::uint32_t colour, Region region);

}  // namespace screen_checks
