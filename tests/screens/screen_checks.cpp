// Pixel checks for the screen tests: copies of a drawn screen, reference text, region comparisons.
#include "screen_checks.hpp"

#include <cstdio>

#include "render/screens.hpp"
#include "sftd.h"
#include "variables.h"

namespace screen_checks {

// Gives the screen tests owned copies of a drawn screen, reference text to hold against them, and
// comparisons that explain a failure. Reference text is drawn on the real screen with the game's
// font and then copied like any other frame, so it replaces the stored image. Both region checks
// go through compare and differ only in where the expected colour comes from.
std::uint32_t drawing_colour(std::uint16_t index)
{
    const std::uint32_t entry = colors[index];
    // 0xFF32649B becomes 0x9B6432FF, the `background` constant: the lowest byte moves to the top
    // and the highest to the bottom.
    return (entry << 24) | ((entry << 8) & 0x00FF0000) | ((entry >> 8) & 0x0000FF00) | (entry >> 24);
}

Picture copy_of(const platform::Canvas& canvas)
{
    return {canvas.width, canvas.height,
            std::vector<std::uint32_t>(canvas.pixels, canvas.pixels + canvas.width * canvas.height)};
}

Picture screen_image(gfxScreen_t screen) { return copy_of(platform::stored_image(screen)); }

Picture lines_alone(gfxScreen_t screen, const std::vector<Line>& lines)
{
    sf2d_start_frame(screen, GFX_LEFT);
    for (const Line& line : lines)
        sftd_draw_textf(font, line.x, line.y, line.colour, line.size, "%s", line.text.c_str());
    sf2d_end_frame();
    return screen_image(screen);
}

Picture text_alone(gfxScreen_t screen, const Line& line) { return lines_alone(screen, {line}); }

int width_at_size_8(const std::string& text) { return sftd_get_text_width(font, 8, text.c_str()); }

bool shows_cells(const Picture& screen, int left, int top, int pitch, const std::uint16_t* cells)
{
    // Reads one pixel per cell, 225 in all, and stops at the first mismatch; whatever lies between
    // those points goes unnoticed.
    for (int l = 0; l < 15; ++l)
        for (int k = 0; k < 15; ++k)
            if (screen.at(left + pitch * k, top + pitch * l) != drawing_colour(cells[15 * l + k])) return false;
    return true;
}

static std::string describe(int x, int y, std::uint32_t actual, std::uint32_t expected)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) is 0x%08X, expected 0x%08X", x, y, actual, expected);
    return text;
}

// Takes a function of (x, y), so a picture and a single colour share one loop. An empty region
// compares nothing and succeeds.
template <typename Expected>
static testing::AssertionResult compare(const Picture& actual, Region region, Expected expected_at)
{
    long differing = 0;
    std::string first;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            const std::uint32_t expected = expected_at(x, y);
            if (actual.at(x, y) == expected) continue;
            if (differing++ == 0) first = describe(x, y, actual.at(x, y), expected);
        }
    if (differing == 0) return testing::AssertionSuccess();
    // The ends are exclusive, so 1 is taken off to print the last pixel compared: a region from 51
    // to 56 reads "51..55".
    return testing::AssertionFailure() << differing << " pixels differ in x " << region.left << ".." << region.right - 1
                                       << ", y " << region.top << ".." << region.bottom - 1 << "; first: " << first;
}

testing::AssertionResult same_pixels(const Picture& actual, const Picture& expected, Region region)
{
    return compare(actual, region, [&](int x, int y) { return expected.at(x, y); });
}

testing::AssertionResult all_pixels(const Picture& actual, std::uint32_t colour, Region region)
{
    return compare(actual, region, [colour](int, int) { return colour; });
}

}  // namespace screen_checks
