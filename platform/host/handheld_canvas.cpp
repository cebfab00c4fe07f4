// Putting the two screens together on one canvas.
#include "host/handheld_canvas.hpp"

#include <algorithm>

namespace platform {
namespace {

// Copies the part of `screen` that fits into the area of `target` from (left, top), w x h.
void copy_screen(const Canvas& screen, Canvas& target, int left, int top, int w, int h)
{
    const int rows = std::min(h, screen.height);
    const int columns = std::min(w, screen.width);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = &target.at(left, top + y);
        if (y < rows && screen.pixels != nullptr) {
            std::copy_n(screen.pixels + static_cast<size_t>(y) * screen.width, columns, row);
            std::fill(row + columns, row + w, handheld_black);
        } else {
            std::fill(row, row + w, handheld_black);
        }
    }
}

}  // namespace

HandheldCanvas::HandheldCanvas()
    : pixels_(static_cast<size_t>(handheld_width) * handheld_height, handheld_black),
      canvas_{pixels_.data(), handheld_width, handheld_height}
{
}

void HandheldCanvas::compose(const Canvas& top, const Canvas& bottom)
{
    copy_screen(top, canvas_, 0, 0, handheld_width, bottom_screen_top);
    copy_screen(bottom, canvas_, bottom_screen_left, bottom_screen_top, bottom_screen_width, screen_height);
    // The strips beside the bottom screen are never drawn over, so they stay black from the start.
}

}  // namespace platform
