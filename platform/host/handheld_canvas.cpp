// Putting the two screens together on one canvas, copying only the tiles that can have changed.
#include "host/handheld_canvas.hpp"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

// Both images hold the same fill outside their drawn tiles, so only those tiles can differ.
bool same_fill(const DrawnArea& a, const DrawnArea& b)
{
    return a.fill_known() && b.fill_known() && a.fill() == b.fill() && a.same_size(b);
}

}  // namespace

HandheldCanvas::HandheldCanvas()
    : pixels_(static_cast<std::size_t>(handheld_width) * handheld_height, handheld_black),
      canvas_{pixels_.data(), handheld_width, handheld_height}, top_{0, 0, top_screen_width, screen_height,
                                                                     DrawnArea(top_screen_width, screen_height)},
      bottom_{bottom_screen_left, bottom_screen_top, bottom_screen_width, screen_height,
              DrawnArea(bottom_screen_width, screen_height)}
{
}

void HandheldCanvas::compose(const Canvas& top, const Canvas& bottom)
{
    copy_screen(top, top_);
    copy_screen(bottom, bottom_);
}

void HandheldCanvas::copy_screen(const Canvas& screen, ShownScreen& shown)
{
    const bool fits = screen.pixels != nullptr && screen.width == shown.width && screen.height == shown.height;
    const bool drawn_known = fits && screen.drawn != nullptr && screen.drawn->fill_known();
    if (drawn_known && shown.drawn_known && same_fill(*screen.drawn, shown.drawn))
        copy_changes(screen, shown);
    else
        copy_whole(screen, shown);
    shown.drawn_known = drawn_known;
    if (drawn_known) shown.drawn = *screen.drawn;  // same size: no allocation
}

void HandheldCanvas::copy_changes(const Canvas& screen, const ShownScreen& shown)
{
    screen.drawn->for_each_run(&shown.drawn, [&](int y, int x0, int x1) {
        std::copy_n(screen.pixels + static_cast<std::ptrdiff_t>(y) * screen.width + x0, x1 - x0,
                    &canvas_.at(shown.left + x0, shown.top + y));
    });
}

// What the image lacks of the screen's area is black.
void HandheldCanvas::copy_whole(const Canvas& screen, const ShownScreen& shown)
{
    const bool has_pixels = screen.pixels != nullptr;
    const int rows = has_pixels ? std::min(shown.height, screen.height) : 0;
    const int columns = has_pixels ? std::min(shown.width, screen.width) : 0;
    for (int y = 0; y < shown.height; ++y) {
        std::uint32_t* row = &canvas_.at(shown.left, shown.top + y);
        const int copied = y < rows ? columns : 0;
        if (copied > 0) std::copy_n(screen.pixels + static_cast<std::ptrdiff_t>(y) * screen.width, copied, row);
        std::fill(row + copied, row + shown.width, handheld_black);
    }
}

}  // namespace platform
