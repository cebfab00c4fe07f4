// The window's first place and size: kept places on displays that are there, fitting with the
// window manager's borders; and the command line and the player's changes over settings.ini.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "window/core/settings_merge.hpp"
#include "window/window_frame.hpp"

namespace {

using platform::DisplayArea;
using platform::KeptSettings;
using platform::LayoutKind;
using platform::PixelRect;
using platform::PixelSize;
using platform::WindowBorders;
using platform::WindowPosition;

constexpr WindowBorders no_borders{};
// In the order top, left, bottom, right: the frame is 25 pixels taller and 2 wider than the
// window, and the window's corner lies 20 below and 1 to the right of the frame's corner.
constexpr WindowBorders title_bar{20, 1, 5, 1};  // what a small window manager gives

// A laptop's 1366 x 768 with a panel along the bottom, and a second display to its left.
const std::vector<DisplayArea> two_displays{
    {{0, 0, 1366, 768}, {0, 0, 1366, 740}},
    {{-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}},
};

}  // namespace

namespace platform {

// Rectangles print as where they are and how large.
void PrintTo(const PixelRect& rect, std::ostream* out)
{
    *out << rect.width << " x " << rect.height << " at " << rect.x << ", " << rect.y;
}

}  // namespace platform

namespace {

// An empty position or size stands for a value the settings file does not hold; the fields not
// named here keep their defaults.
KeptSettings kept(LayoutKind kind, std::optional<WindowPosition> position, std::optional<PixelSize> size)
{
    KeptSettings settings;
    settings.layout.kind = kind;
    settings.position = position;
    settings.size = size;
    return settings;
}

// Takes its settings by value, so it can wrap kept(...) or {} inside a case table without touching
// anything shared.
KeptSettings crisp(KeptSettings settings)
{
    settings.layout.scale = platform::ScaleMode::crisp_whole;
    return settings;
}

// At any scale in sharp (the default) and smooth scaling, at the largest whole scale in crisp.
TEST(WindowPlace, TheFirstStartTakesTheLargestSizeWhoseFrameFits)
{
    // expected is the window without its borders, while the fitting and centring go by the frame
    // around it.
    struct Case {
        const char* what;
        std::vector<DisplayArea> displays;
        KeptSettings start;
        std::optional<int> scale;
        WindowBorders borders;
        PixelRect expected;
    };
    // The usable height of 970 lies between a 2x stacked window (960) and the same window with a
    // title bar (985), so the borders alone decide whether crisp scaling gets 2x or 1x.
    const std::vector<DisplayArea> tall{{{0, 0, 1000, 980}, {0, 0, 1000, 970}}};
    KeptSettings smooth;
    smooth.layout.scale = platform::ScaleMode::smooth;
    // Sizes and halves round down. With a title bar on the tall display, 970 - 25 leaves 945 rows,
    // and 945 x 400 / 480 gives 787 columns; the frame is then 789 wide, starts at (1000 - 789) /
    // 2 = 105, and the window one further at 106. Side by side on the laptop it is the width that
    // limits: 1366 - 2 = 1364, and a third of that is 454.
    const std::vector<Case> cases{
        {"the whole height without a title bar", tall, {}, std::nullopt, no_borders, {96, 0, 808, 970}},
        {"the whole height less the title bar", tall, {}, std::nullopt, title_bar, {106, 20, 787, 945}},
        {"smooth as sharp", tall, smooth, std::nullopt, title_bar, {106, 20, 787, 945}},
        {"crisp: 2x fits without a title bar", tall, crisp({}), std::nullopt, no_borders, {100, 5, 800, 960}},
        {"crisp: the title bar leaves 1x", tall, crisp({}), std::nullopt, title_bar, {300, 252, 400, 480}},
        {"stacked on the laptop: about 1.5x", two_displays, {}, std::nullopt, title_bar, {385, 20, 595, 715}},
        {"side by side on the laptop: the whole width",
         two_displays,
         kept(LayoutKind::side_by_side, {}, {}),
         std::nullopt,
         title_bar,
         {1, 150, 1364, 454}},
        {"the touch screen alone on the laptop: about 3x",
         two_displays,
         kept(LayoutKind::bottom_only, {}, {}),
         std::nullopt,
         title_bar,
         {206, 20, 953, 715}},
        {"crisp side by side on the laptop",
         two_displays,
         crisp(kept(LayoutKind::side_by_side, {}, {})),
         std::nullopt,
         title_bar,
         {323, 257, 720, 240}},
        {"--scale wins, its title bar on the screen", two_displays, {}, 3, title_bar, {83, 20, 1200, 1440}},
        {"no display known: 1x at the origin", {}, {}, std::nullopt, no_borders, {0, 0, 400, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect rect = platform::start_rect(c.start, c.scale, c.displays, c.borders);
        EXPECT_EQ(rect, c.expected);
        // A size forced by --scale may outgrow the display: at 3x the frame is 1465 high against
        // 740 usable rows, so only its top left corner is held on the screen. With no displays
        // there is no displays[0] to compare with.
        if (!c.scale && !c.displays.empty()) {
            // Adding the borders back turns {106, 20, 787, 945} into {105, 0, 789, 970}, which
            // fills the usable height exactly.
            const PixelRect frame = platform::frame_around(rect, c.borders);
            const PixelRect& usable = c.displays[0].usable;
            EXPECT_GE(frame.y, usable.y) << "the title bar is on the screen";
            EXPECT_GE(frame.x, usable.x);
            EXPECT_LE(frame.x + frame.width, usable.x + usable.width);
            EXPECT_LE(frame.y + frame.height, usable.y + usable.height);
        }
    }
}

// The kept position is the frame's corner, not the window's: {100, 50} puts the window at {101,
// 70}. All cases use the title bar and both displays, and none gives a --scale.
TEST(WindowPlace, AKeptPlaceIsUsedOnlyOnADisplayThatIsThere)
{
    struct Case {
        const char* what;
        KeptSettings start;
        PixelRect expected;
    };
    // On the left display a 960 high window has a 985 high frame, so its top can be at most 1080 -
    // 985 = 95, which puts the window at 115. The oversized window is cut in width and height
    // separately, to 1364 x 715, without keeping the layout's proportions. With a place but no
    // size, the 595 x 715 window fills the height, so only the kept x survives, as 10 + 1 = 11.
    const std::vector<Case> cases{
        {"on the laptop", kept(LayoutKind::stacked, WindowPosition{100, 50}, PixelSize{500, 600}), {101, 70, 500, 600}},
        {"on the display to the left",
         kept(LayoutKind::stacked, WindowPosition{-1800, 100}, PixelSize{800, 960}),
         {-1799, 115, 800, 960}},  // moved up so that its frame fits
        {"off every display: centred anew",
         kept(LayoutKind::stacked, WindowPosition{5000, 3000}, PixelSize{500, 600}),
         {433, 77, 500, 600}},
        {"bigger than the laptop: fitted",
         kept(LayoutKind::stacked, WindowPosition{0, 0}, PixelSize{3000, 2000}),
         {1, 20, 1364, 715}},
        {"partly off the edge: moved in",
         kept(LayoutKind::stacked, WindowPosition{1100, 400}, PixelSize{400, 480}),
         {965, 255, 400, 480}},
        {"a place without a size: the largest there",
         kept(LayoutKind::stacked, WindowPosition{10, 10}, std::nullopt),
         {11, 20, 595, 715}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::start_rect(c.start, std::nullopt, two_displays, title_bar), c.expected);
    }
}

// A new layout's window keeps the frame's centre, moved in only where it would leave the display.
TEST(WindowPlace, ANewLayoutsWindowKeepsTheCentreClampedOnTheDisplay)
{
    // A usable area is passed in directly here, so the function has no display to choose.
    const PixelRect laptop = two_displays[0].usable;  // 1366 x 740
    struct Case {
        const char* what;
        PixelRect inside;
        PixelSize size;
        WindowBorders borders;
        PixelRect expected;
    };
    // Near the left edge the old frame is {9, 0, 597, 740} with its centre at 307, 370. The new
    // frame is 1366 x 479: its left edge would fall at -376 and is pushed to 0, while its top is
    // 370 - 239 = 131, so the window lands at {1, 151}. Near the right edge, 1020 - 400 = 620 is
    // cut back to 1366 - 800 = 566. A window larger than the display keeps its size, unlike a kept
    // place at the start.
    const std::vector<Case> cases{
        {"centred stays centred", {383, 20, 600, 720}, {960, 720}, no_borders, {203, 20, 960, 720}},
        {"with a title bar, the frame's centre", {385, 20, 595, 715}, {953, 715}, title_bar, {206, 20, 953, 715}},
        {"near the left edge: pushed in", {10, 20, 595, 715}, {1364, 454}, title_bar, {1, 151, 1364, 454}},
        {"near the right edge: pushed in", {700, 100, 640, 480}, {800, 600}, no_borders, {566, 40, 800, 600}},
        {"smaller keeps the centre off the middle", {10, 10, 960, 720}, {400, 480}, no_borders, {290, 130, 400, 480}},
        {"larger than the display: its corner on it",
         {100, 100, 400, 480},
         {2000, 1000},
         no_borders,
         {0, 0, 2000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::recentred_window(c.inside, c.size, laptop, c.borders), c.expected);
    }
}

// Two steps are tested together: settings_for_run lays the options over the file's settings, and
// settings_after_run carries changes back by comparing the run's start with its end.
TEST(KeptSettings, StartOptionsWinForTheRunAndNeverReachTheFile)
{
    KeptSettings file = kept(LayoutKind::side_by_side, WindowPosition{10, 20}, PixelSize{1440, 480});
    file.layout.swapped = false;
    file.layout.scale = platform::ScaleMode::crisp_whole;

    // Without options or --scale the file's settings pass through unchanged, place and size
    // included.
    EXPECT_EQ(platform::settings_for_run(file, {}, false), file);

    // Each of these differs from what the file holds, so an option that was ignored would show up
    // below.
    const std::vector<platform::GivenSetting> all_given{
        {"layout", "stacked"}, {"swap", "yes"}, {"scale", "smooth"}, {"fullscreen", "yes"}, {"maximised", "yes"}};
    KeptSettings run = platform::settings_for_run(file, all_given, false);
    EXPECT_EQ(run.layout, (platform::LayoutChoice{LayoutKind::stacked, true, platform::ScaleMode::smooth}));
    EXPECT_TRUE(run.fullscreen);
    EXPECT_TRUE(run.maximised);
    EXPECT_EQ(run.position, file.position) << "no option places the window";
    // A 1440 x 480 window suits two screens side by side, not the stacked layout asked for, so the
    // size is dropped and worked out afresh.
    EXPECT_EQ(run.size, std::nullopt) << "the kept size is the side-by-side layout's";

    // The third argument tells that --scale was given. Maximising would override the size it asks
    // for, so both the kept size and the maximised state give way, for this run only.
    file.maximised = true;
    EXPECT_EQ(platform::settings_for_run(file, {}, true).size, std::nullopt) << "--scale sizes the window";
    EXPECT_FALSE(platform::settings_for_run(file, {}, true).maximised) << "--scale sizes the window";
    EXPECT_TRUE(platform::settings_for_run(file, {}, false).maximised);

    // A run that changed nothing leaves the file as it was, whatever the options gave.
    run.position = WindowPosition{300, 200};
    // The run now differs from the file in layout, place and size, but start and end are the same
    // object, so nothing counts as the player's change.
    run.size = PixelSize{400, 480};
    EXPECT_EQ(platform::settings_after_run(file, run, run), file);
}

TEST(KeptSettings, WhatThePlayerChangesIsKeptAndNothingElse)
{
    const KeptSettings file = kept(LayoutKind::stacked, std::nullopt, PixelSize{800, 960});
    // The start differs from the file in two ways the player did not cause: an option's swap and
    // the place the window was given. Neither may turn up in an expected result, unless the player
    // changes that same setting.
    KeptSettings start = file;
    start.layout.swapped = true;  // --swap
    start.position = WindowPosition{283, 0};

    // change is applied to a copy of the start and expected to a copy of the file, so each case
    // states only what the player did and what the file should gain.
    struct Case {
        const char* what;
        std::function<void(KeptSettings&)> change;
        std::function<void(KeptSettings&)> expected;
    };
    // In "moved" the place goes from {283, 0} to {5, 6} and is kept; in the other cases it stays
    // at {283, 0}, and the file's position must remain empty. A change of layout kind brings the
    // size with it, because a size belongs to the layout it was made for.
    const std::vector<Case> cases{
        {"F8", [](auto& s) { s.layout.scale = platform::ScaleMode::smooth; },
         [](auto& s) { s.layout.scale = platform::ScaleMode::smooth; }},
        {"F9 undoes --swap", [](auto& s) { s.layout.swapped = false; }, [](auto& s) { s.layout.swapped = false; }},
        {"F11", [](auto& s) { s.fullscreen = true; }, [](auto& s) { s.fullscreen = true; }},
        {"maximised", [](auto& s) { s.maximised = true; }, [](auto& s) { s.maximised = true; }},
        {"moved",
         [](auto& s) {
             s.position = WindowPosition{5, 6};
         },
         [](auto& s) {
             s.position = WindowPosition{5, 6};
         }},
        {"resized",
         [](auto& s) {
             s.size = PixelSize{900, 1000};
         },
         [](auto& s) {
             s.size = PixelSize{900, 1000};
         }},
        {"F10 takes the size along", [](auto& s) { s.layout.kind = LayoutKind::side_by_side; },
         [](auto& s) {
             s.layout.kind = LayoutKind::side_by_side;
             s.size = PixelSize{800, 960};
         }},
        {"F9 twice", [](auto&) {}, [](auto&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both copies are made anew for each case, so no change leaks into the next.
        KeptSettings end = start;
        c.change(end);
        KeptSettings expected = file;
        c.expected(expected);
        EXPECT_EQ(platform::settings_after_run(file, start, end), expected);
    }
}

}  // namespace
