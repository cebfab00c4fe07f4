// Where the window goes on the desktop: on a display that is there, with its frame (the title bar
// and borders a window manager adds) inside the display's usable area. Pure geometry.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "window/core/layout_choice.hpp"
#include "window/core/screen_layout.hpp"

namespace platform {

// What a window manager puts around the window; none without one.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    friend bool operator==(const WindowBorders&, const WindowBorders&) = default;
};

// The top-left corner of a window's frame on the desktop.
struct WindowPosition {
    int x = 0;
    int y = 0;

    friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// A display's whole area and the part windows may use (without the desktop's panels).
struct DisplayArea {
    PixelRect bounds;
    PixelRect usable;
};

// The frame around a window's inside.
PixelRect frame_around(const PixelRect& inside, const WindowBorders& borders);

// The display whose area holds the centre of `frame`; none when it lies on none of them.
std::optional<std::size_t> display_holding(const PixelRect& frame, std::span<const DisplayArea> displays);

// The usable area less the borders: what the window's inside may take.
PixelSize room_inside(const PixelRect& usable, const WindowBorders& borders);

// The largest whole scale at which the layout's window, borders included, fits the usable area
// (at least 1).
int fitting_scale(const LayoutChoice& layout, const PixelRect& usable, const WindowBorders& borders);

// The largest window of the layout's shape whose frame fits the usable area: at any scale, or at
// the largest whole scale (at least 1) when the layout takes whole steps (crisp scaling).
PixelSize fitting_size(const LayoutChoice& layout, const PixelRect& usable, const WindowBorders& borders);

// A window of `size` whose frame has the same centre as the frame around `inside`, then moved
// the least that puts its frame inside the usable area.
PixelRect recentred_window(const PixelRect& inside, PixelSize size, const PixelRect& usable,
                           const WindowBorders& borders);

// The window's inside centred with its frame in the usable area.
PixelRect centred_window(PixelSize size, const PixelRect& usable, const WindowBorders& borders);

// The window moved the least that puts its frame inside the usable area; a frame larger than
// the area keeps its top-left corner (and so its title bar) in it.
PixelRect moved_inside(const PixelRect& inside, const PixelRect& usable, const WindowBorders& borders);

// The window's inside made no larger than room_inside() (each side cut down alone), then moved
// the least that puts its frame inside the usable area.
PixelRect fitted_window(const PixelRect& inside, const PixelRect& usable, const WindowBorders& borders);

// Where a window of `size` goes: with its frame at `position` when that is given (the caller
// gives none for a place on no display), else centred; then moved inside the usable area, and
// when `fit` first made to fit it.
PixelRect placed_window(PixelSize size, const std::optional<WindowPosition>& position, const PixelRect& usable,
                        const WindowBorders& borders, bool fit);

}  // namespace platform
