// The page's keys and pointer as buttons and stylus, with events made by hand.
#include <gtest/gtest.h>

#include <string_view>

#include "3ds.h"
#include "web/page_input.hpp"

namespace {

using platform::PageEvent;
using platform::PageInput;
using Kind = PageEvent::Kind;

// A name without a slot becomes slot -1, which handle must ignore, so a misspelt key in a test
// shows up as a missing button.
PageEvent key(std::string_view name, bool down)
{
    const auto slot = platform::page_key_slot(name);
    return {down ? Kind::key_down : Kind::key_up, slot ? *slot : -1, 0};
}

// A lift and release_all leave the point at 0, 0. That point must not move the stylus: the quick
// tap test lifts this way and still expects 10, 20.
PageEvent pointer(Kind kind, int x = 0, int y = 0) { return {kind, x, y}; }

TEST(PageInput, KeysStandForTheirButtons)
{
    struct Case {
        std::string_view key;
        u32 button;
    };
    // clang-format off
    const Case cases[] = {
        {"a", KEY_A},
        {"b", KEY_B},
        {"x", KEY_X},
        {"y", KEY_Y},
        {"l", KEY_L},
        {"r", KEY_R},
        {"ArrowUp", KEY_DUP},
        {"ArrowDown", KEY_DDOWN},
        {"ArrowLeft", KEY_DLEFT},
        {"ArrowRight", KEY_DRIGHT},
        {"Enter", KEY_START},
        {"Backspace", KEY_SELECT},
    };
    // clang-format on
    for (const auto& [name, button] : cases) {
        // Each case gets a fresh PageInput, so a key left held by one case cannot show in the
        // next.
        PageInput input;
        input.handle(key(name, true));
        // The whole key word is compared, so a key that also sets a second button's bit fails
        // here.
        EXPECT_EQ(input.sample().keys, button) << name;
        input.handle(key(name, false));
        EXPECT_EQ(input.sample().keys, 0u) << name;
    }
}

TEST(PageInput, OtherKeysAreNotTheGames)
{
    // Names match by exact spelling and case: "A" and "arrowup" are refused although "a" and
    // "ArrowUp" are keys.
    for (const std::string_view name : {"q", "A", " ", "Tab", "Shift", "F5", "", "arrowup", "Escape"}) {
        EXPECT_FALSE(platform::page_key_slot(name).has_value()) << '"' << name << '"';
    }
    PageInput input;
    // Slot numbers on both sides of the valid range must be dropped without setting a bit.
    input.handle(PageEvent{Kind::key_down, 99, 0});
    input.handle(PageEvent{Kind::key_down, -1, 0});
    EXPECT_EQ(input.sample().keys, 0u);
}

// For button events the second field carries the button's index and the third its source, where
// pointer events carry x and y.
PageEvent button(std::string_view name, bool down, platform::ButtonSource source)
{
    return {down ? Kind::button_down : Kind::button_up, platform::button_index(name),
            static_cast<std::int32_t>(source)};
}

// A key, an on-screen button and a pad button of one handheld button are held apart: letting go
// of one keeps the button down while another holds it.
TEST(PageInput, EachSourceOfOneButtonIsHeldApart)
{
    using platform::ButtonSource;
    PageInput input;
    // The keyboard's name is "l" and the button's is "L"; both lead to KEY_L, which gives that one
    // bit three holders.
    input.handle(key("l", true));
    input.handle(button("L", true, ButtonSource::on_screen));
    input.handle(button("L", true, ButtonSource::gamepad));
    input.handle(key("l", false));
    EXPECT_EQ(input.sample().keys, KEY_L);
    // The pad lets go before the on-screen button, the reverse of the order they were pressed in,
    // so the result cannot depend on the last press ending first.
    input.handle(button("L", false, ButtonSource::gamepad));
    EXPECT_EQ(input.sample().keys, KEY_L);
    input.handle(button("L", false, ButtonSource::on_screen));
    EXPECT_EQ(input.sample().keys, 0u);
}

TEST(PageInput, ButtonsStandForTheHandheldsButtonsOfTheirNames)
{
    struct Case {
        std::string_view name;
        u32 button;
    };
    const Case cases[] = {
        {"A", KEY_A},
        {"B", KEY_B},
        {"X", KEY_X},
        {"Y", KEY_Y},
        {"L", KEY_L},
        {"R", KEY_R},
        {"START", KEY_START},
        {"SELECT", KEY_SELECT},
        {"UP", KEY_DUP},
        {"DOWN", KEY_DDOWN},
        {"LEFT", KEY_DLEFT},
        {"RIGHT", KEY_DRIGHT},
        {"CUP", KEY_CPAD_UP},
        {"CDOWN", KEY_CPAD_DOWN},
        {"CLEFT", KEY_CPAD_LEFT},
        {"CRIGHT", KEY_CPAD_RIGHT},
    };
    // The full table runs once for each source, as a button must give the same bit whichever of
    // the two pressed it. CUP and UP stay separate bits, KEY_CPAD_UP and KEY_DUP.
    for (const auto source : {platform::ButtonSource::on_screen, platform::ButtonSource::gamepad}) {
        for (const auto& [name, bit] : cases) {
            PageInput input;
            input.handle(button(name, true, source));
            EXPECT_EQ(input.sample().keys, bit) << name;
            input.handle(button(name, false, source));
            EXPECT_EQ(input.sample().keys, 0u) << name;
        }
    }
}

TEST(PageInput, ButtonsOfNoNameOrSourceAreIgnored)
{
    PageInput input;
    // The first two events have a bad index: -1, and 16, one past sixteen buttons counted from 0.
    // The last two keep index 0 and have a bad source instead.
    for (const PageEvent event : {PageEvent{Kind::button_down, -1, 0}, PageEvent{Kind::button_down, 16, 0},
                                  PageEvent{Kind::button_down, 0, 2}, PageEvent{Kind::button_down, 0, -1}}) {
        input.handle(event);
    }
    EXPECT_EQ(input.sample().keys, 0u);
}

TEST(PageInput, ATapOfAnOnScreenButtonCountsOnceAndReleaseAllLetsGoOfButtons)
{
    using platform::ButtonSource;
    PageInput input;
    input.handle(button("A", true, ButtonSource::on_screen));
    input.handle(button("A", false, ButtonSource::on_screen));
    // Press and release both came before this sample, so the press has to be remembered until it
    // is read. Reading uses it up, and the next sample is 0.
    EXPECT_EQ(input.sample().keys, KEY_A);
    EXPECT_EQ(input.sample().keys, 0u);
    input.handle(button("B", true, ButtonSource::on_screen));
    input.handle(button("RIGHT", true, ButtonSource::gamepad));
    EXPECT_EQ(input.sample().keys, KEY_B | KEY_DRIGHT);
    // One release_all must clear both sources, here B from the screen and RIGHT from the pad.
    input.handle(PageEvent{Kind::release_all, 0, 0});
    EXPECT_EQ(input.sample().keys, 0u);
}

TEST(PageInput, AKeyTappedBetweenTwoSamplesCountsOnce)
{
    PageInput input;
    input.handle(key("a", true));
    input.handle(key("a", false));
    // The same rule for keyboard keys: a tap shorter than the time between samples is reported in
    // one sample, then gone.
    EXPECT_EQ(input.sample().keys, KEY_A);
    EXPECT_EQ(input.sample().keys, 0u);
}

TEST(PageInput, ThePointerOnTheBottomScreenIsTheStylus)
{
    PageInput input;
    // The bottom screen starts at page point 40, 240, so the page point 140, 290 is the touch
    // point 100, 50.
    input.handle(pointer(Kind::pointer_down, 40 + 100, 240 + 50));
    auto sample = input.sample();
    EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
    EXPECT_EQ(sample.touch_x, 100);
    EXPECT_EQ(sample.touch_y, 50);
    // Page point 359, 479 is the screen's last pixel and gives 319, 239 without being held back at
    // an edge.
    input.handle(pointer(Kind::pointer_move, 40 + 319, 240 + 239));
    sample = input.sample();
    EXPECT_EQ(sample.touch_x, 319);
    EXPECT_EQ(sample.touch_y, 239);
}

TEST(PageInput, APressOffTheBottomScreenIsNoTouchEvenWhenItSlidesOn)
{
    struct Case {
        int x;
        int y;
    };
    // The top screen, the black strips beside the bottom screen, just past its corners.
    const Case presses[] = {{200, 120}, {39, 300}, {360, 300}, {39, 239}, {360, 480}, {200, 480}, {-5, 300}};
    // The bottom screen covers x 40 to 359 and y 240 to 479, so 39, 239 and 360, 480 each miss it
    // by one pixel in both directions.
    for (const auto& [x, y] : presses) {
        PageInput input;
        input.handle(pointer(Kind::pointer_down, x, y));
        // This point is on the bottom screen and would be touch 160, 120 if the press had begun
        // there. Where the press began decides, so it stays no touch.
        input.handle(pointer(Kind::pointer_move, 200, 360));
        EXPECT_EQ(input.sample().keys, 0u) << x << ',' << y;
        // The lift must not turn the ignored press into a late tap.
        input.handle(pointer(Kind::pointer_up));
        EXPECT_EQ(input.sample().keys, 0u) << x << ',' << y;
    }
}

TEST(PageInput, ADragOffTheScreenStaysAtTheNearestEdge)
{
    struct Case {
        int x;
        int y;
        int touch_x;
        int touch_y;
    };
    // clang-format off
    const Case cases[] = {
        {0, 300, 0, 60},  {500, 300, 319, 60},  {100, 100, 60, 0},    {100, 700, 60, 239},
        {-50, -50, 0, 0}, {999, 999, 319, 239}, {359, 479, 319, 239},
    };
    // clang-format on
    for (const auto& [x, y, touch_x, touch_y] : cases) {
        PageInput input;
        // The drag has to begin on the bottom screen, or the moves that follow would not count as
        // a touch at all.
        input.handle(pointer(Kind::pointer_down, 200, 360));
        // Each axis is limited on its own: for 500, 300 the x of 460 becomes 319 while y stays 60,
        // and for 100, 100 the y of -140 becomes 0 while x stays 60.
        input.handle(pointer(Kind::pointer_move, x, y));
        const auto sample = input.sample();
        EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH)) << x << ',' << y;
        EXPECT_EQ(sample.touch_x, touch_x) << x << ',' << y;
        EXPECT_EQ(sample.touch_y, touch_y) << x << ',' << y;
    }
}

TEST(PageInput, AQuickTapIsSeenOnceAtItsPoint)
{
    PageInput input;
    input.handle(pointer(Kind::pointer_down, 40 + 10, 240 + 20));
    input.handle(pointer(Kind::pointer_up));
    input.handle(pointer(Kind::pointer_move, 40 + 200, 240 + 200));  // moving after the lift moves nothing
    // The pointer is already up, yet this sample still reports the touch, at the point of the
    // press and not at 200, 200 where the pointer went later.
    const auto tapped = input.sample();
    EXPECT_EQ(tapped.keys, static_cast<u32>(KEY_TOUCH));
    EXPECT_EQ(tapped.touch_x, 10);
    EXPECT_EQ(tapped.touch_y, 20);
    EXPECT_EQ(input.sample().keys, 0u);
}

TEST(PageInput, ReleaseAllLetsGoOfKeysAndStylusAtOnce)
{
    PageInput input;
    input.handle(key("l", true));
    input.handle(pointer(Kind::pointer_down, 200, 360));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_L | KEY_TOUCH));
    // Both presses have been sampled already, so the 0 that follows shows that the held state is
    // cleared too.
    input.handle(pointer(Kind::release_all));
    EXPECT_EQ(input.sample().keys, 0u);
    // The key's and the pointer's later release change nothing.
    input.handle(key("l", false));
    input.handle(pointer(Kind::pointer_up));
    EXPECT_EQ(input.sample().keys, 0u);
}

}  // namespace
