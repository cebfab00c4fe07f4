// Frames, displays and fitting a window into a usable area.
#include "window/core/window_place.hpp"

#include <algorithm>

namespace platform {

// Converts between a window's inside and its frame, finds the display a frame belongs to, and
// sizes and places windows within a usable area. Rectangles passed in and returned as windows
// describe the inside, without borders, while centring and display lookup work on the frame. The
// placing functions end in moved_inside(), except centred_window(), whose result may still stick
// out when the size exceeds the room.
PixelRect frame_around(const PixelRect& inside, const WindowBorders& borders)
{
    return {inside.x - borders.left, inside.y - borders.top, inside.width + borders.left + borders.right,
            inside.height + borders.top + borders.bottom};
}

std::optional<std::size_t> display_holding(const PixelRect& frame, std::span<const DisplayArea> displays)
{
    // In 64 bits: a frame far off the desktop must not wrap round onto it.
    const long long centre_x = frame.x + frame.width / 2LL;
    const long long centre_y = frame.y + frame.height / 2LL;
    for (std::size_t index = 0; index < displays.size(); ++index) {
        const PixelRect& area = displays[index].bounds;
        // The far edges are exclusive, so displays side by side share no pixel: with widths of
        // 1920 from x = 0, a centre at 1920 belongs to the second. Where displays overlap, the
        // first in the list wins.
        if (centre_x >= area.x && centre_x < area.x + static_cast<long long>(area.width) && centre_y >= area.y &&
            centre_y < area.y + static_cast<long long>(area.height)) {
            return index;
        }
    }
    return std::nullopt;
}

PixelSize room_inside(const PixelRect& usable, const WindowBorders& borders)
{
    // Borders wider than the area would give zero or less; at least 1 keeps the later size and
    // clamp arithmetic meaningful.
    return {std::max(1, usable.width - borders.left - borders.right),
            std::max(1, usable.height - borders.top - borders.bottom)};
}

int fitting_scale(const LayoutChoice& layout, const PixelRect& usable, const WindowBorders& borders)
{
    return fitting_whole_scale(layout, room_inside(usable, borders));
}

PixelSize fitting_size(const LayoutChoice& layout, const PixelRect& usable, const WindowBorders& borders)
{
    const PixelSize one = layout_size(layout);
    if (layout.whole_steps()) {
        const int scale = fitting_scale(layout, usable, borders);
        return {one.width * scale, one.height * scale};
    }
    const PixelRect fitted = fit_centred(one, room_inside(usable, borders), false);
    // A very small room could round one side down to 0, so each side is kept at 1 or more.
    return {std::max(1, fitted.width), std::max(1, fitted.height)};
}

PixelRect recentred_window(const PixelRect& inside, PixelSize size, const PixelRect& usable,
                           const WindowBorders& borders)
{
    const PixelRect frame = frame_around(inside, borders);
    const PixelRect new_frame = frame_around({0, 0, size.width, size.height}, borders);
    // In 64 bits: the centre of a frame far off the desktop.
    const long long centre_x = frame.x + frame.width / 2LL;
    const long long centre_y = frame.y + frame.height / 2LL;
    // Limited to 2^30 either way so that the cast and the border added below stay within int;
    // moved_inside() then brings such a far-off window back.
    const auto left = static_cast<int>(std::clamp(centre_x - new_frame.width / 2, -(1LL << 30), 1LL << 30));
    const auto top = static_cast<int>(std::clamp(centre_y - new_frame.height / 2, -(1LL << 30), 1LL << 30));
    return moved_inside({left + borders.left, top + borders.top, size.width, size.height}, usable, borders);
}

PixelRect centred_window(PixelSize size, const PixelRect& usable, const WindowBorders& borders)
{
    const PixelSize room = room_inside(usable, borders);
    // For example, a usable area at y = 30 and 1050 high with a 30 pixel title bar leaves 1020; a
    // height of 480 gives y = 30 + 30 + 270 = 330.
    return {usable.x + borders.left + (room.width - size.width) / 2,
            usable.y + borders.top + (room.height - size.height) / 2, size.width, size.height};
}

PixelRect fitted_window(const PixelRect& inside, const PixelRect& usable, const WindowBorders& borders)
{
    const PixelSize room = room_inside(usable, borders);
    return moved_inside({inside.x, inside.y, std::min(inside.width, room.width), std::min(inside.height, room.height)},
                        usable, borders);
}

PixelRect moved_inside(const PixelRect& inside, const PixelRect& usable, const WindowBorders& borders)
{
    const PixelSize room = room_inside(usable, borders);
    const int left_most = usable.x + borders.left;
    const int top_most = usable.y + borders.top;
    PixelRect moved = inside;
    // std::clamp needs its upper bound no lower than its lower one. With left_most 0, room 1000
    // and width 1200 the upper bound would be -200; raised to 0, it pins the window to the left
    // edge.
    moved.x = std::clamp(moved.x, left_most, std::max(left_most, left_most + room.width - moved.width));
    moved.y = std::clamp(moved.y, top_most, std::max(top_most, top_most + room.height - moved.height));
    return moved;
}

PixelRect placed_window(PixelSize size, const std::optional<WindowPosition>& position, const PixelRect& usable,
                        const WindowBorders& borders, bool fit)
{
    // A stored position is the frame's corner, so the borders are added to reach the inside.
    const PixelRect inside =
        position ? PixelRect{position->x + borders.left, position->y + borders.top, size.width, size.height}
                 : centred_window(size, usable, borders);
    return fit ? fitted_window(inside, usable, borders) : moved_inside(inside, usable, borders);
}

}  // namespace platform
