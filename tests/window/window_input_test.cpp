// The keyboard and the mouse as buttons and stylus, without a window: events made by hand.
#include <gtest/gtest.h>

#include "3ds.h"
#include "sdl_events.hpp"
#include "window/window_input.hpp"

namespace {

using platform::WindowInput;

// The sample between press and release matters: a press stays visible until it has been sampled,
// so without it the check after the release would still see the button. Q and Z stand for keys
// that press nothing.
TEST(WindowInput, KeysStandForTheirButtons)
{
    struct Case {
        SDL_Keycode key;
        u32 button;
    };
    // clang-format off
    const Case cases[] = {
        {SDLK_a, KEY_A}, {SDLK_b, KEY_B}, {SDLK_x, KEY_X}, {SDLK_y, KEY_Y}, {SDLK_l, KEY_L}, {SDLK_r, KEY_R},
        {SDLK_UP, KEY_DUP}, {SDLK_DOWN, KEY_DDOWN}, {SDLK_LEFT, KEY_DLEFT}, {SDLK_RIGHT, KEY_DRIGHT},
        {SDLK_RETURN, KEY_START}, {SDLK_KP_ENTER, KEY_START}, {SDLK_BACKSPACE, KEY_SELECT},
        {SDLK_ESCAPE, KEY_SELECT}, {SDLK_q, 0}, {SDLK_z, 0},
    };
    // clang-format on
    for (const auto& [key, button] : cases) {
        // A new input for each key, so that no key's state can hide a fault in the next.
        WindowInput input;
        input.handle(key_event(key, true));
        EXPECT_EQ(input.sample().keys, button) << SDL_GetKeyName(key);
        input.handle(key_event(key, false));
        EXPECT_EQ(input.sample().keys, 0u) << SDL_GetKeyName(key);
    }
}

// Escape and Backspace share SELECT, so releasing one must not clear the button while the other is
// down.
TEST(WindowInput, SelectStaysHeldWhileEitherOfItsKeysIs)
{
    WindowInput input;
    input.handle(key_event(SDLK_ESCAPE, true));
    input.handle(key_event(SDLK_BACKSPACE, true));
    input.handle(key_event(SDLK_ESCAPE, false));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_SELECT));
    input.handle(key_event(SDLK_BACKSPACE, false));
    EXPECT_EQ(input.sample().keys, 0u);
}

// Without set_view() the view is the stacked layout at 1x, with the bottom screen at x 40 to 359
// and y 240 to 479. A press at (50, 260) is therefore stylus point (10, 20).
TEST(WindowInput, StylusIsTheLeftButtonOnTheBottomScreen)
{
    WindowInput input;
    input.handle(button_event(40 + 10, 240 + 20, true));
    auto sample = input.sample();
    EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
    EXPECT_EQ(sample.touch_x, 10);
    EXPECT_EQ(sample.touch_y, 20);

    struct Move {
        int x, y;
        u16 touch_x, touch_y;
    };
    // Once the touch has begun, points outside are clamped to the nearest edge: x = 399 less 40 is
    // 359, held at 319, and y = 900 is held at 239. The last move comes back inside, at (200 - 40,
    // 250 - 240).
    const Move moves[] = {
        {40 + 319, 240 + 239, 319, 239}, {0, 100, 0, 0}, {399, 479, 319, 239}, {-50, 900, 0, 239}, {200, 250, 160, 10},
    };
    for (const auto& [x, y, touch_x, touch_y] : moves) {
        input.handle(motion_event(x, y));
        sample = input.sample();
        EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH)) << x << "," << y;
        EXPECT_EQ(sample.touch_x, touch_x) << x << "," << y;
        EXPECT_EQ(sample.touch_y, touch_y) << x << "," << y;
    }
    input.handle(button_event(5, 5, false));  // released over the top screen
    EXPECT_EQ(input.sample().keys, 0u);
    input.handle(motion_event(200, 300));
    EXPECT_EQ(input.sample().keys, 0u) << "moving without the button is no touch";
}

// Where the press lands decides whether there is a touch at all. The first points lie one pixel
// beyond an edge: 39 and 360 beside the screen, 239 above it and 480 below it.
TEST(WindowInput, PressesOffTheBottomScreenAreNoTouch)
{
    const std::pair<int, int> outside[] = {{39, 300}, {360, 300}, {200, 239}, {200, 100}, {200, 480}, {-1, -1}};
    for (const auto& [x, y] : outside) {
        WindowInput input;
        input.handle(button_event(x, y, true));
        EXPECT_EQ(input.sample().keys, 0u) << x << "," << y;
        input.handle(motion_event(200, 300));
        EXPECT_EQ(input.sample().keys, 0u) << "dragging onto the screen does not touch it: " << x << "," << y;
    }
    WindowInput input;
    input.handle(button_event(200, 300, true, SDL_BUTTON_RIGHT));
    EXPECT_EQ(input.sample().keys, 0u) << "only the left button is the stylus";
}

// A press is kept until the next sample even if its release has already come, so a quick tap is
// not lost. The sample then uses it up, and the second one is empty.
TEST(WindowInput, PressesQuickerThanAFrameAreSeenOnce)
{
    WindowInput input;
    input.handle(key_event(SDLK_a, true));
    input.handle(key_event(SDLK_a, false));
    input.handle(button_event(40 + 5, 240 + 6, true));
    input.handle(button_event(40 + 5, 240 + 6, false));
    input.handle(motion_event(40 + 100, 240 + 100));  // after the release: moves nothing
    auto sample = input.sample();
    EXPECT_EQ(sample.keys, static_cast<u32>(KEY_A | KEY_TOUCH));
    // The point is the one at the time of the tap: 45 - 40 = 5 and 246 - 240 = 6. The later move
    // to (140, 340) is left out because the button was already up.
    EXPECT_EQ(sample.touch_x, 5);
    EXPECT_EQ(sample.touch_y, 6);
    EXPECT_EQ(input.sample().keys, 0u);

    input.handle(key_event(SDLK_b, true));
    input.handle(key_event(SDLK_b, false));
    input.handle(key_event(SDLK_b, true));  // pressed again before the frame: still down after it
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_B));
    // The second sample tells a key still held from a tap: had the last press been dropped, B
    // would be gone here.
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_B));
}

// Losing focus clears both what is held and what was pressed but not yet sampled. The release of A
// that arrives afterwards finds nothing to release and must not disturb the press of B.
TEST(WindowInput, LosingFocusReleasesEverything)
{
    WindowInput input;
    input.handle(key_event(SDLK_a, true));
    input.handle(key_event(SDLK_LEFT, true));
    input.handle(button_event(100, 300, true));
    ASSERT_EQ(input.sample().keys, static_cast<u32>(KEY_A | KEY_DLEFT | KEY_TOUCH));
    input.handle(key_event(SDLK_x, true));  // not yet sampled: lost with the rest
    input.handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(input.sample().keys, 0u);
    input.handle(key_event(SDLK_a, false));  // the key comes up later, elsewhere
    input.handle(key_event(SDLK_b, true));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_B));
}

TEST(WindowInput, KeysComeFromTheKeyConfig)
{
    // Starting from the defaults means that entries not changed here keep their keys, as keypad 8
    // shows further down.
    platform::KeyConfig config = platform::default_key_config();
    config.keys[0] = {SDLK_SPACE, SDLK_KP_5};       // A
    config.keys[7] = {};                            // SELECT: no key
    config.keys[15] = {SDLK_KP_5, SDLK_KP_6};       // CRIGHT: a key may press two buttons
    config.pointer[platform::pointer_stylus] = {};  // Space only for A
    WindowInput input(config);
    input.handle(key_event(SDLK_KP_5, true));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_A | KEY_CPAD_RIGHT));
    input.handle(key_event(SDLK_KP_5, false));
    // Entries replace the default keys and do not add to them, so A has lost its old key and
    // SELECT, with an empty entry, has none.
    input.handle(key_event(SDLK_a, true));
    input.handle(key_event(SDLK_ESCAPE, true));
    EXPECT_EQ(input.sample().keys, 0u) << "the A key and Escape are no buttons any more";
    input.handle(key_event(SDLK_SPACE, true));
    input.handle(key_event(SDLK_KP_8, true));  // Circle Pad up by default
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_A | KEY_CPAD_UP));
}

// Each pad has its own id, naming of the face buttons and held state. The same SDL button is
// therefore B on pad 3 and A on pad 9, and taking one pad away leaves the other's buttons down.
TEST(WindowInput, PadsPressButtonsUntilReleasedOrPulledOut)
{
    WindowInput input;
    input.add_pad(3, platform::FaceButtons::by_position);
    input.add_pad(9, platform::FaceButtons::by_label);
    input.handle(pad_button_event(3, SDL_CONTROLLER_BUTTON_A, true));      // south: B
    input.handle(pad_button_event(9, SDL_CONTROLLER_BUTTON_A, true));      // labelled A: A
    input.handle(pad_button_event(4, SDL_CONTROLLER_BUTTON_START, true));  // a pad never added
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_A | KEY_B));

    // A stick acts as a button once it is past the dead zone: -30000 presses left, while 100 on
    // the other axis presses nothing. The trigger is an axis too and gives R.
    input.handle(pad_axis_event(3, SDL_CONTROLLER_AXIS_LEFTX, -30000));
    input.handle(pad_axis_event(3, SDL_CONTROLLER_AXIS_LEFTY, 100));
    input.handle(pad_axis_event(9, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_A | KEY_B | KEY_CPAD_LEFT | KEY_R));

    input.handle(pad_axis_event(3, SDL_CONTROLLER_AXIS_LEFTX, 2000));  // back in the dead zone
    input.handle(pad_button_event(9, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_B | KEY_R));

    input.remove_pad(3);
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_R)) << "the pad pulled out holds nothing";
    input.handle(pad_button_event(3, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_R)) << "nor does it press anything after";

    input.handle(pad_button_event(9, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    input.handle(pad_button_event(9, SDL_CONTROLLER_BUTTON_DPAD_UP, false));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_DUP | KEY_R)) << "a tap quicker than a frame counts";
    // The trigger was not moved back, so R goes only because release_all() drops the held state of
    // the pads as well.
    input.release_all();
    EXPECT_EQ(input.sample().keys, 0u);
}

TEST(WindowInput, TheStylusFollowsTheLayoutAndTheDisplaysPixels)
{
    using platform::LayoutChoice;
    using platform::LayoutKind;
    // Side by side at 2x on a display with two pixels per window unit: the bottom screen is at
    // pixels (800, 0) to (1440, 480), window units (400, 0) to (720, 240).
    const LayoutChoice side{LayoutKind::side_by_side, false, platform::ScaleMode::crisp_whole};
    // The view pairs the screen places in pixels with the window's size in units and in pixels.
    // 1440 / 720 gives two pixels for each unit, which is applied before the screen is looked up.
    const platform::PointerView view{platform::place_screens(side, {1440, 480}), {720, 240}, {1440, 480}};
    WindowInput input;
    input.set_view(view);
    input.handle(button_event(399, 100, true));  // on the top screen
    EXPECT_EQ(input.sample().keys, 0u);
    // Window (560, 120) is pixel (1120, 240). Less the screen's origin at 800 and divided by its
    // 2x scale, that is (160, 120).
    input.handle(button_event(400 + 160, 120, true));
    auto sample = input.sample();
    EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
    EXPECT_EQ(sample.touch_x, 160);
    EXPECT_EQ(sample.touch_y, 120);
    input.handle(motion_event(0, 500));  // dragged off over the top screen and below the window
    sample = input.sample();
    EXPECT_EQ(sample.touch_x, 0);
    EXPECT_EQ(sample.touch_y, 239);

    // Swapping the layout that shows only the bottom screen leaves the top one alone. The stylus
    // is still down from before, and no release event comes, so set_view() itself has to lift it.
    const LayoutChoice top_only{LayoutKind::bottom_only, true, platform::ScaleMode::crisp_whole};
    input.set_view({platform::place_screens(top_only, {400, 240}), {400, 240}, {400, 240}});
    EXPECT_EQ(input.sample().keys, 0u) << "the stylus lifts when its screen goes out of sight";
}

}  // namespace
