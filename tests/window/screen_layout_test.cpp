// The layouts as tables: where the screens go in windows of many sizes, and which bottom-screen
// pixel a window pixel is, with bars, edges, drags held off the screen and swapped screens.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "window/core/screen_layout.hpp"
#include "window/core/sharp_scaler.hpp"

namespace {

using platform::LayoutChoice;
using platform::LayoutKind;
using platform::PixelRect;
using platform::PixelSize;
using platform::TouchPoint;

// The second value swaps the screens. crisp_whole keeps to whole multiples of the screens' size as
// long as 1x fits, so most rows below have exact numbers.
const LayoutChoice stacked{LayoutKind::stacked, false, platform::ScaleMode::crisp_whole};
const LayoutChoice stacked_swapped{LayoutKind::stacked, true, platform::ScaleMode::crisp_whole};
const LayoutChoice side{LayoutKind::side_by_side, false, platform::ScaleMode::crisp_whole};
const LayoutChoice side_swapped{LayoutKind::side_by_side, true, platform::ScaleMode::crisp_whole};
const LayoutChoice bottom_only{LayoutKind::bottom_only, false, platform::ScaleMode::crisp_whole};
// Swapping a layout that shows one screen changes which screen that is, so bottom_only with the
// flag set shows the top one.
const LayoutChoice top_only{LayoutKind::bottom_only, true, platform::ScaleMode::crisp_whole};
const LayoutChoice stacked_smooth{LayoutKind::stacked, false, platform::ScaleMode::smooth};

// Gives a rectangle as "x,y WIDTHxHEIGHT", for example "40,240 320x240", and a hidden screen as
// "none", so a failed row can be read at a glance.
std::string describe(const std::optional<PixelRect>& rect)
{
    if (!rect) return "none";
    return std::to_string(rect->x) + "," + std::to_string(rect->y) + " " + std::to_string(rect->width) + "x" +
           std::to_string(rect->height);
}

TEST(ScreenLayout, ScreensGoWhereTheLayoutPutsThemInTheWindow)
{
    struct Case {
        const char* what;
        LayoutChoice layout;
        PixelSize window;
        // Empty means that the layout does not show this screen, which is not the same as a
        // rectangle of no size.
        std::optional<PixelRect> top;
        std::optional<PixelRect> bottom;
    };
    // At 1199x1439 a scale of 3 would need 1200x1440, so 2 is used, 800x960. The bars are (1199 -
    // 800) / 2 = 199 and (1439 - 960) / 2 = 239, rounded down. The bottom screen is narrower and
    // centred under the top one: 199 + (800 - 640) / 2 = 279. Smooth scaling takes fractions: 720
    // / 480 = 1.5 gives 600x720.
    const Case cases[] = {
        {"stacked 1x", stacked, {400, 480}, PixelRect{0, 0, 400, 240}, PixelRect{40, 240, 320, 240}},
        {"stacked 2x", stacked, {800, 960}, PixelRect{0, 0, 800, 480}, PixelRect{80, 480, 640, 480}},
        {"stacked, wide window: bars left and right",
         stacked,
         {1000, 960},
         PixelRect{100, 0, 800, 480},
         PixelRect{180, 480, 640, 480}},
        {"stacked, just short of 3x: still 2x, centred",
         stacked,
         {1199, 1439},
         PixelRect{199, 239, 800, 480},
         PixelRect{279, 719, 640, 480}},
        {"stacked, smaller than 1x: shrinks to fit",
         stacked,
         {200, 480},
         PixelRect{0, 120, 200, 120},
         PixelRect{20, 240, 160, 120}},
        {"stacked, smooth: fills the height",
         stacked_smooth,
         {1000, 720},
         PixelRect{200, 0, 600, 360},
         PixelRect{260, 360, 480, 360}},
        {"stacked, swapped", stacked_swapped, {400, 480}, PixelRect{0, 240, 400, 240}, PixelRect{40, 0, 320, 240}},
        {"side by side 1x", side, {720, 240}, PixelRect{0, 0, 400, 240}, PixelRect{400, 0, 320, 240}},
        {"side by side, tall window: bars above and below",
         side,
         {1440, 600},
         PixelRect{0, 60, 800, 480},
         PixelRect{800, 60, 640, 480}},
        {"side by side, swapped", side_swapped, {720, 240}, PixelRect{320, 0, 400, 240}, PixelRect{0, 0, 320, 240}},
        {"bottom only 3x", bottom_only, {960, 720}, std::nullopt, PixelRect{0, 0, 960, 720}},
        {"bottom only in a stacked window", bottom_only, {800, 960}, std::nullopt, PixelRect{80, 240, 640, 480}},
        {"bottom only, swapped: the top screen alone", top_only, {800, 480}, PixelRect{0, 0, 800, 480}, std::nullopt},
        {"a window of no size", stacked, {0, 0}, PixelRect{0, 0, 0, 0}, PixelRect{0, 0, 0, 0}},
    };
    for (const auto& [what, layout, window, top, bottom] : cases) {
        SCOPED_TRACE(what);
        const auto placement = platform::place_screens(layout, window);
        EXPECT_EQ(describe(placement.top), describe(top));
        EXPECT_EQ(describe(placement.bottom), describe(bottom));
    }
}

// For the press that starts a touch: bars, the strips beside the bottom screen and the top screen
// must all give nothing.
TEST(ScreenLayout, WindowPixelsAreBottomScreenPixelsOnlyOnTheBottomScreen)
{
    struct Case {
        const char* what;
        LayoutChoice layout;
        PixelSize window;
        int x, y;
        std::optional<TouchPoint> touch;
    };
    // At 1x the bottom screen covers x from 40 to 359, so 39 and 360 on either side miss. At 3x it
    // starts at 120,720, and the pixel 152,782 lies 32 and 62 inside, which divided by 3 and
    // rounded down is 10,20. Below 1x, at half size, the offsets 80 and 60 double to 160,120.
    const Case cases[] = {
        {"stacked 1x, first pixel", stacked, {400, 480}, 40, 240, TouchPoint{0, 0}},
        {"stacked 1x, last pixel", stacked, {400, 480}, 359, 479, TouchPoint{319, 239}},
        {"stacked 1x, strip left of it", stacked, {400, 480}, 39, 300, std::nullopt},
        {"stacked 1x, strip right of it", stacked, {400, 480}, 360, 300, std::nullopt},
        {"stacked 1x, top screen", stacked, {400, 480}, 200, 239, std::nullopt},
        {"stacked 3x, inside a window pixel block",
         stacked,
         {1200, 1440},
         120 + 3 * 10 + 2,
         720 + 3 * 20 + 2,
         TouchPoint{10, 20}},
        {"stacked 2x, last pixel", stacked, {800, 960}, 719, 959, TouchPoint{319, 239}},
        {"stacked 2x in a wide window: the bar", stacked, {1000, 960}, 99, 700, std::nullopt},
        {"stacked 2x in a wide window: past the bar", stacked, {1000, 960}, 180, 480, TouchPoint{0, 0}},
        {"stacked, below 1x", stacked, {200, 240}, 20 + 80, 120 + 60, TouchPoint{160, 120}},
        {"stacked, swapped: bottom screen above", stacked_swapped, {400, 480}, 40, 0, TouchPoint{0, 0}},
        {"stacked, swapped: the top screen below", stacked_swapped, {400, 480}, 200, 300, std::nullopt},
        {"side by side: right half", side, {720, 240}, 400, 0, TouchPoint{0, 0}},
        {"side by side: top screen", side, {720, 240}, 399, 100, std::nullopt},
        {"side by side, swapped: left part", side_swapped, {720, 240}, 319, 239, TouchPoint{319, 239}},
        {"side by side, swapped: top screen", side_swapped, {720, 240}, 320, 0, std::nullopt},
        {"bottom only 2x", bottom_only, {640, 480}, 639, 1, TouchPoint{319, 0}},
        {"top only: no bottom screen anywhere", top_only, {400, 240}, 100, 100, std::nullopt},
        {"off the window", stacked, {400, 480}, -1, 300, std::nullopt},
    };
    for (const auto& [what, layout, window, x, y, touch] : cases) {
        SCOPED_TRACE(what);
        // touch_at works from the placed rectangles, so a touch is measured against the very
        // places the previous test checks.
        EXPECT_EQ(platform::touch_at(platform::place_screens(layout, window), x, y), touch);
    }
}

// For a drag that began on the bottom screen and left it: the stylus is held at the edge instead
// of being lifted.
TEST(ScreenLayout, AHeldStylusStaysAtTheNearestEdge)
{
    struct Case {
        const char* what;
        LayoutChoice layout;
        PixelSize window;
        int x, y;
        std::optional<TouchPoint> touch;
    };
    // Each axis is clamped by itself, so the stylus slides along the edge. The bottom screen
    // starts at 80,480 at 2x. From 79,600 x is held at 0 while y is still (600 - 480) / 2 = 60;
    // from 400,10 x is (400 - 80) / 2 = 160 and y is 0. Without a bottom screen there is no edge
    // to hold to, so the result is empty.
    const Case cases[] = {
        {"on the screen: as it is", stacked, {800, 960}, 80 + 21, 480 + 41, TouchPoint{10, 20}},
        {"over the top screen", stacked, {800, 960}, 400, 10, TouchPoint{160, 0}},
        {"one pixel left of it", stacked, {800, 960}, 79, 600, TouchPoint{0, 60}},
        {"far off to the right and below", stacked, {800, 960}, 5000, 5000, TouchPoint{319, 239}},
        {"out of the window up left", stacked, {800, 960}, -300, -20, TouchPoint{0, 0}},
        {"side by side: over the top screen", side, {720, 240}, 100, 120, TouchPoint{0, 120}},
        {"swapped, below it", stacked_swapped, {400, 480}, 100, 400, TouchPoint{60, 239}},
        {"top only: nothing to hold", top_only, {400, 240}, 100, 100, std::nullopt},
    };
    for (const auto& [what, layout, window, x, y, touch] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(platform::clamped_touch(platform::place_screens(layout, window), x, y), touch);
    }
}

// Touches are looked up in pixels, so on a display with more pixels than units an unconverted
// mouse position would land in the wrong place.
TEST(ScreenLayout, MousePositionsComeInWindowUnitsAndGoOutInPixels)
{
    struct Case {
        // TouchPoint serves here as a plain pair of x and y, not as a point on the bottom screen.
        TouchPoint units;
        PixelSize window;
        // The same window measured in pixels; output / window is the factor for each axis.
        PixelSize output;
        TouchPoint pixels;
    };
    // clang-format off
    const Case cases[] = {
        {{100, 50}, {400, 480}, {400, 480}, {100, 50}},
        {{100, 50}, {400, 480}, {800, 960}, {200, 100}},    // a display with two pixels per unit
        {{399, 479}, {400, 480}, {600, 720}, {598, 718}},   // one and a half
        {{7, 9}, {0, 0}, {800, 960}, {7, 9}},               // no size yet: as they are
    };
    // clang-format on
    for (const auto& [units, window, output, pixels] : cases) {
        // Results are rounded down: 399 * 600 / 400 = 598.5 gives 598, which keeps the last unit
        // inside the 600 pixels. A window of no size would mean dividing by zero, so the position
        // comes back unchanged.
        EXPECT_EQ(platform::window_units_to_pixels(units, window, output), pixels)
            << units.x << "," << units.y << " in " << window.width << " units, " << output.width << " pixels";
    }
}

TEST(ScreenLayout, NamesSizesAndTheLayoutCycle)
{
    EXPECT_EQ(platform::layout_size(stacked), (PixelSize{400, 480}));
    EXPECT_EQ(platform::layout_size(side), (PixelSize{720, 240}));
    EXPECT_EQ(platform::layout_size(bottom_only), (PixelSize{320, 240}));
    EXPECT_EQ(platform::layout_size(top_only), (PixelSize{400, 240}));
    // 1199 / 400 and 1439 / 480 are both just under 3, so 2 is the largest whole scale that fits.
    EXPECT_EQ(platform::fitting_whole_scale(stacked, {1199, 1439}), 2);
    // Neither side fits even once, but the scale does not go below 1. Shrinking to a smaller
    // window is still done by place_screens, as the 200x480 row shows.
    EXPECT_EQ(platform::fitting_whole_scale(stacked, {100, 100}), 1);

    // kind is carried from one round to the next, so three steps must visit the other two layouts
    // and end at stacked again.
    LayoutKind kind = LayoutKind::stacked;
    for (const char* name : {"side", "bottom", "stacked"}) {
        kind = platform::next_layout(kind);
        EXPECT_EQ(platform::layout_name(kind), name);
        // A name must lead back to its layout, or a layout saved by name would not be found again.
        EXPECT_EQ(platform::layout_from_name(name), kind);
    }
    EXPECT_EQ(platform::layout_from_name("Stacked"), LayoutKind::stacked) << "in any case, as settings.ini has it";
    // An unknown name gives no layout instead of quietly picking one, which leaves the choice to
    // the caller.
    EXPECT_EQ(platform::layout_from_name(""), std::nullopt);
}

// The factor is the target divided by the size, rounded up, and at least 1.
TEST(SharpScaling, TheFactorIsTheSmallestWholeOneThatCoversTheTarget)
{
    struct Case {
        int size;
        int target;
        int factor;
    };
    // One pixel more than the size already needs the next factor: 401 / 400 gives 2, and 1000 /
    // 400 = 2.5 gives 3. A smaller target, 100 for 320, stays at 1. A size of 0 also gives 1,
    // since there is nothing to divide by.
    const Case cases[] = {{400, 400, 1},  {400, 399, 1}, {400, 401, 2}, {400, 800, 2},
                          {400, 1000, 3}, {320, 100, 1}, {0, 100, 1}};
    for (const auto& [size, target, factor] : cases) {
        EXPECT_EQ(platform::sharp_factor(size, target), factor) << size << " into " << target;
    }
}

}  // namespace
