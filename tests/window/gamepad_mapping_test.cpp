// The gamepad table: each SDL button's handheld key by position and by Nintendo label, which pads
// count as labelled, the stick's dead zone and the triggers.
#include <gtest/gtest.h>

#include "3ds.h"
#include "window/gamepad_mapping.hpp"

namespace {

using platform::FaceButtons;

// The two expected keys differ just for the four face buttons; shoulders, Back, Start and the
// d-pad give the same key in both modes.
TEST(GamepadMapping, ButtonsStandForTheHandheldButtonsInTheirPlaces)
{
    struct Case {
        SDL_GameControllerButton button;
        u32 by_position;  // SDL reports places: A south, B east, X west, Y north
        u32 by_label;     // SDL reports Nintendo labels: A east, B south, X north, Y west
    };
    // By position, SDL's A is the south button, where the handheld has B, so the row expects
    // KEY_B; by label it is simply KEY_A. Buttons the handheld has no match for give 0.
    // SDL_CONTROLLER_BUTTON_INVALID is -1, so the lookup must also cope with a value below the
    // first button.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KEY_B, KEY_A},
        {SDL_CONTROLLER_BUTTON_B, KEY_A, KEY_B},
        {SDL_CONTROLLER_BUTTON_X, KEY_Y, KEY_X},
        {SDL_CONTROLLER_BUTTON_Y, KEY_X, KEY_Y},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KEY_L, KEY_L},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KEY_R, KEY_R},
        {SDL_CONTROLLER_BUTTON_BACK, KEY_SELECT, KEY_SELECT},
        {SDL_CONTROLLER_BUTTON_START, KEY_START, KEY_START},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_DUP, KEY_DUP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DDOWN, KEY_DDOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_DLEFT, KEY_DLEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_DRIGHT, KEY_DRIGHT},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0, 0},
        {SDL_CONTROLLER_BUTTON_MISC1, 0, 0},
        {SDL_CONTROLLER_BUTTON_TOUCHPAD, 0, 0},
        {SDL_CONTROLLER_BUTTON_INVALID, 0, 0},
    };
    for (const auto& [button, by_position, by_label] : cases) {
        // The checks compare bare key masks, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string("button ") + std::to_string(button));
        EXPECT_EQ(platform::gamepad_button_key(button, FaceButtons::by_position), by_position);
        EXPECT_EQ(platform::gamepad_button_key(button, FaceButtons::by_label), by_label);
    }
}

// The hint's state is passed as an argument, so both states can be checked without touching SDL's
// settings. It matters for the Nintendo types alone: the other pads go by position either way.
TEST(GamepadMapping, NintendoPadsAreLabelledWhileSdlsHintSaysSo)
{
    struct Case {
        SDL_GameControllerType type;
        FaceButtons hint_on;
        FaceButtons hint_off;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, FaceButtons::by_label, FaceButtons::by_position},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT, FaceButtons::by_label, FaceButtons::by_position},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT, FaceButtons::by_label, FaceButtons::by_position},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, FaceButtons::by_label, FaceButtons::by_position},
        {SDL_CONTROLLER_TYPE_XBOXONE, FaceButtons::by_position, FaceButtons::by_position},
        {SDL_CONTROLLER_TYPE_PS4, FaceButtons::by_position, FaceButtons::by_position},
        {SDL_CONTROLLER_TYPE_UNKNOWN, FaceButtons::by_position, FaceButtons::by_position},
    };
    for (const auto& [type, hint_on, hint_off] : cases) {
        EXPECT_EQ(platform::face_buttons_of(type, true), hint_on) << "type " << type;
        EXPECT_EQ(platform::face_buttons_of(type, false), hint_off) << "type " << type;
    }
}

TEST(GamepadMapping, TheLeftStickIsTheCirclePadPastItsDeadZone)
{
    // Taken from the code under test, so the rows at the edge keep testing the edge if the dead
    // zone is changed.
    constexpr int edge = platform::stick_dead_zone;
    struct Case {
        int x, y;
        u32 keys;
    };
    // A value equal to the dead zone still counts as rest; one more presses the key. Each axis is
    // judged by itself: {-20000, -edge} gives left alone, however far x is pushed. SDL's y grows
    // downwards, so -32768 is up. Two axes past the zone give both keys in one mask.
    const Case cases[] = {
        {0, 0, 0},
        {edge, -edge, 0},
        {edge + 1, 0, KEY_CPAD_RIGHT},
        {-edge - 1, 0, KEY_CPAD_LEFT},
        {0, -32768, KEY_CPAD_UP},
        {0, 32767, KEY_CPAD_DOWN},
        {32767, 32767, KEY_CPAD_RIGHT | KEY_CPAD_DOWN},
        {-20000, -edge, KEY_CPAD_LEFT},
    };
    for (const auto& [x, y, keys] : cases) EXPECT_EQ(platform::stick_keys(x, y), keys) << x << "," << y;
}

// As with the stick, the threshold itself is not yet a press and threshold + 1 is.
TEST(GamepadMapping, TriggersPressedFarEnoughAreLAndR)
{
    constexpr int threshold = platform::trigger_threshold;
    EXPECT_EQ(platform::trigger_key(SDL_CONTROLLER_AXIS_TRIGGERLEFT, threshold), 0u);
    // The casts keep both sides of the comparison unsigned, as 0u does in the other checks.
    EXPECT_EQ(platform::trigger_key(SDL_CONTROLLER_AXIS_TRIGGERLEFT, threshold + 1), static_cast<u32>(KEY_L));
    EXPECT_EQ(platform::trigger_key(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), static_cast<u32>(KEY_R));
    // An axis that is no trigger gives no key even at its full value, so a caller may pass on
    // whatever axis moved.
    EXPECT_EQ(platform::trigger_key(SDL_CONTROLLER_AXIS_RIGHTX, 32767), 0u) << "the right stick is nothing";
}

}  // namespace
