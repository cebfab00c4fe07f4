// Where the two screens go in the window: stacked as on the handheld, side by side, or the bottom
// screen alone, either way round; and back from a window pixel to a bottom-screen pixel.
#pragma once

#include <optional>

#include "window/core/layout_choice.hpp"

namespace platform {

struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The screens' destinations in window pixels; a screen the layout does not show has none.
struct ScreenPlacement {
    PixelRect area;  // everything the layout shows, centred; the rest of the window is bars
    std::optional<PixelRect> top;
    std::optional<PixelRect> bottom;

    friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

struct TouchPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const TouchPoint&, const TouchPoint&) = default;
};

// The layout's own size at 1x: 400 x 480 stacked, 720 x 240 side by side, one screen alone.
PixelSize layout_size(const LayoutChoice& choice);

// Content of that size at the window's centre, as big as fits keeping its proportions: in whole
// steps when `whole_scale` and at least 1x fits, else as big as the window allows.
PixelRect fit_centred(PixelSize content, PixelSize window, bool whole_scale);

// The layout fitted into a window of that many pixels, keeping its proportions.
ScreenPlacement place_screens(const LayoutChoice& choice, PixelSize window);

// The biggest whole scale at which the layout fits the window, at least 1.
int fitting_whole_scale(const LayoutChoice& choice, PixelSize window);

// The bottom-screen pixel under a window pixel; none off the bottom screen (bars, top screen).
std::optional<TouchPoint> touch_at(const ScreenPlacement& placement, int x, int y);

// For a stylus already down: the nearest bottom-screen pixel, wherever the pointer is.
// None only when the bottom screen is not shown.
std::optional<TouchPoint> clamped_touch(const ScreenPlacement& placement, int x, int y);

// A position in window units (as mouse events give it) in the renderer's pixels, which differ on
// high-density displays.
TouchPoint window_units_to_pixels(TouchPoint units, PixelSize window_units, PixelSize output_pixels);

}  // namespace platform
