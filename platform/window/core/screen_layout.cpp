// The layouts' geometry: each screen's spot at 1x, fitted into the window, and the way back.
#include "window/core/screen_layout.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "render/screens.hpp"

namespace platform {
namespace {

// Where each shown screen's top-left corner sits in the layout at 1x.
struct LayoutSpots {
    // The whole layout at 1x; both spots below are in its coordinates, and place_screens scales
    // all three by the same factor.
    PixelSize size;
    std::optional<TouchPoint> top;
    // A spot without a value marks a screen this layout leaves out, and place_screens then gives
    // it no rectangle.
    std::optional<TouchPoint> bottom;
};

// The bottom screen is 80 pixels narrower than the top one, so it starts at x = 40 to sit centred:
// (400 - 320) / 2. Swapping trades the rows and keeps that margin.
LayoutSpots stacked_spots(bool swapped)
{
    if (swapped) return {{400, 480}, TouchPoint{0, 240}, TouchPoint{40, 0}};
    return {{400, 480}, TouchPoint{0, 0}, TouchPoint{40, 240}};
}

LayoutSpots side_by_side_spots(bool swapped)
{
    if (swapped) return {{720, 240}, TouchPoint{320, 0}, TouchPoint{0, 0}};
    return {{720, 240}, TouchPoint{0, 0}, TouchPoint{400, 0}};
}

// Here swapping picks which screen is shown: the top one when swapped, which leaves no bottom
// screen to touch.
LayoutSpots single_screen_spots(bool swapped)
{
    if (swapped) return {{top_screen_width, screen_height}, TouchPoint{0, 0}, std::nullopt};
    return {{bottom_screen_width, screen_height}, std::nullopt, TouchPoint{0, 0}};
}

LayoutSpots spots_of(const LayoutChoice& choice)
{
    switch (choice.kind) {
    case LayoutKind::side_by_side:
        return side_by_side_spots(choice.swapped);
    case LayoutKind::bottom_only:
        return single_screen_spots(choice.swapped);
    case LayoutKind::stacked:
    // A kind outside the named ones is laid out as stacked, so there is always a size above zero
    // to divide by.
    default:
        return stacked_spots(choice.swapped);
    }
}

bool empty(PixelSize size) { return size.width <= 0 || size.height <= 0; }

// The layout's size in the window: a whole multiple when one fits and whole steps are wanted,
// otherwise as big as the window allows.
PixelSize fitted_size(PixelSize layout, PixelSize window, bool whole_scale)
{
    // A window without area gives a zero size, which later leaves the screens' rectangles unusable
    // for touches.
    if (empty(window)) return {};
    // Integer division drops the part step: 400 x 480 in 1000 x 1000 gives min(2, 2) = 2, so 800 x
    // 960. A window below 1x gives 0 and falls through to the free fit.
    const int whole = std::min(window.width / layout.width, window.height / layout.height);
    if (whole_scale && whole >= 1) return {layout.width * whole, layout.height * whole};
    // Compares the two proportions by cross-multiplying, without fractions, and in 64 bits so that
    // large windows cannot overflow. For 400 x 480 in 1000 x 1000, 480000 <= 400000 is false: the
    // height limits, and the width becomes 1000 * 400 / 480 = 833.
    const bool width_limits = std::int64_t{window.width} * layout.height <= std::int64_t{window.height} * layout.width;
    if (width_limits) {
        return {window.width, static_cast<int>(std::int64_t{window.width} * layout.height / layout.width)};
    }
    return {static_cast<int>(std::int64_t{window.height} * layout.width / layout.height), window.height};
}

// A layout coordinate, 0..layout_extent, in window pixels from the area's edge.
int scaled(int coordinate, int layout_extent, int area_extent)
{
    return static_cast<int>(std::int64_t{coordinate} * area_extent / layout_extent);
}

// Scales both edges and subtracts, rather than scaling the width and height, so that screens which
// touch in the layout touch in the window. Side by side in an area 1000 wide, the shared edge 400
// lands on 555 for both screens and the bottom one is 445 wide; scaling its 320 alone would give
// 444 and leave a column bare.
PixelRect screen_rect(TouchPoint spot, PixelSize screen, PixelSize layout, const PixelRect& area)
{
    const int left = scaled(spot.x, layout.width, area.width);
    const int top = scaled(spot.y, layout.height, area.height);
    const int right = scaled(spot.x + screen.width, layout.width, area.width);
    const int bottom = scaled(spot.y + screen.height, layout.height, area.height);
    return {area.x + left, area.y + top, right - left, bottom - top};
}

// The right and bottom edges are outside, so a pixel on the edge two screens share belongs to just
// one of them.
bool contains(const PixelRect& rect, int x, int y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// The screen pixel under (x, y), which may lie off the screen.
TouchPoint unclamped_touch(const PixelRect& screen, int x, int y)
{
    const auto along = [](int offset, int extent, int pixels) {
        // Rounded down, also left of or above the screen.
        const std::int64_t scaled_offset = std::int64_t{offset} * pixels;
        // Division rounds towards zero, which would put a point just left of the screen on column
        // 0. With offset -1, extent 640 and 320 pixels, -320 / 640 is 0, and the line below
        // corrects it to -1.
        const std::int64_t quotient = scaled_offset / extent;
        return static_cast<int>(scaled_offset < 0 && quotient * extent != scaled_offset ? quotient - 1 : quotient);
    };
    // Divides by the screen's width and height, so callers check usable() first.
    return {along(x - screen.x, screen.width, bottom_screen_width), along(y - screen.y, screen.height, screen_height)};
}

// A shown screen can still have no area, when the window has none or is tiny.
bool usable(const std::optional<PixelRect>& screen) { return screen && screen->width > 0 && screen->height > 0; }

}  // namespace

PixelSize layout_size(const LayoutChoice& choice) { return spots_of(choice).size; }

PixelRect fit_centred(PixelSize content, PixelSize window, bool whole_scale)
{
    const PixelSize fitted = fitted_size(content, window, whole_scale);
    // An odd remainder goes to the right or bottom bar: 833 in 1000 leaves 83 on the left and 84
    // on the right.
    return {(window.width - fitted.width) / 2, (window.height - fitted.height) / 2, fitted.width, fitted.height};
}

ScreenPlacement place_screens(const LayoutChoice& choice, PixelSize window)
{
    const LayoutSpots spots = spots_of(choice);
    ScreenPlacement placement;
    placement.area = fit_centred(spots.size, window, choice.whole_steps());
    if (spots.top) {
        placement.top = screen_rect(*spots.top, {top_screen_width, screen_height}, spots.size, placement.area);
    }
    if (spots.bottom) {
        placement.bottom = screen_rect(*spots.bottom, {bottom_screen_width, screen_height}, spots.size, placement.area);
    }
    return placement;
}

int fitting_whole_scale(const LayoutChoice& choice, PixelSize window)
{
    const PixelSize size = layout_size(choice);
    // The lower bound of 1 means the layout at the returned scale can still be larger than a small
    // window.
    return std::max(1, std::min(window.width / size.width, window.height / size.height));
}

std::optional<TouchPoint> touch_at(const ScreenPlacement& placement, int x, int y)
{
    // usable() comes first because contains() needs a rectangle to look at.
    if (!usable(placement.bottom) || !contains(*placement.bottom, x, y)) return std::nullopt;
    return unclamped_touch(*placement.bottom, x, y);
}

std::optional<TouchPoint> clamped_touch(const ScreenPlacement& placement, int x, int y)
{
    if (!usable(placement.bottom)) return std::nullopt;
    const TouchPoint point = unclamped_touch(*placement.bottom, x, y);
    // Each axis is limited by itself, so a pointer beyond a corner gives the corner pixel and one
    // beyond a side slides along that side.
    return TouchPoint{std::clamp(point.x, 0, bottom_screen_width - 1), std::clamp(point.y, 0, screen_height - 1)};
}

TouchPoint window_units_to_pixels(TouchPoint units, PixelSize window_units, PixelSize output_pixels)
{
    // Without both sizes there is no ratio to apply, and a zero window size would be a divisor;
    // the position then passes through unchanged.
    if (empty(window_units) || empty(output_pixels)) return units;
    return {scaled(units.x, window_units.width, output_pixels.width),
            scaled(units.y, window_units.height, output_pixels.height)};
}

}  // namespace platform
