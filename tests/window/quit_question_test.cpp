// What the quit question takes for an answer, from the events a player's keys, mouse and pads
// make; and the buttons an event would press, which it asks with.
#include <gtest/gtest.h>

#include <string>

#include "3ds.h"
#include "sdl_events.hpp"
#include "window/quit_question.hpp"
#include "window/window_input.hpp"

namespace {

using platform::QuitAnswer;
using platform::WindowInput;

// Works on its own copy of the event and marks it as one the system sends while a key is held
// down.
SDL_Event repeated(SDL_Event event)
{
    event.key.repeat = 1;
    return event;
}

// The fields besides the type stay zero: a touch anywhere is a press, wherever the finger is.
SDL_Event finger_down()
{
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    return event;
}

SDL_Event wheel()
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    return event;
}

// An event is judged in two steps: buttons_pressed_by turns it into handheld buttons by the
// player's keys and pads, then quit_answer looks at the event and those buttons together.
TEST(QuitQuestion, ASecondSelectEscapeEnterOrAQuitsAnyOtherPressPlaysOn)
{
    constexpr SDL_JoystickID pad = 5;
    WindowInput input;  // the default keys
    // The pad has to be known before its buttons mean anything. The row for pad + 1, which was not
    // added, shows Back on an unknown pad as just some other press.
    input.add_pad(pad, platform::FaceButtons::by_position);
    struct Case {
        std::string name;
        SDL_Event event;
        QuitAnswer answer;
    };
    // A fresh press gets quit or play_on; releases, repeats, motion, the wheel, the stick and
    // window events give none and leave the question open. Repeats must not count, or holding
    // Escape would pass for pressing it a second time. By position, SDL's B is the handheld's A,
    // so it quits, while SDL's A is B and plays on.
    const Case cases[] = {
        {"Escape", key_event(SDLK_ESCAPE, true), QuitAnswer::quit},
        {"Backspace", key_event(SDLK_BACKSPACE, true), QuitAnswer::quit},
        {"Enter", key_event(SDLK_RETURN, true), QuitAnswer::quit},
        {"KeypadEnter", key_event(SDLK_KP_ENTER, true), QuitAnswer::quit},
        {"KeyA", key_event(SDLK_a, true), QuitAnswer::quit},
        {"PadBack", pad_button_event(pad, SDL_CONTROLLER_BUTTON_BACK, true), QuitAnswer::quit},
        {"PadEastIsA", pad_button_event(pad, SDL_CONTROLLER_BUTTON_B, true), QuitAnswer::quit},
        {"PadSouthIsB", pad_button_event(pad, SDL_CONTROLLER_BUTTON_A, true), QuitAnswer::play_on},
        {"PadStart", pad_button_event(pad, SDL_CONTROLLER_BUTTON_START, true), QuitAnswer::play_on},
        {"AnUnknownPadsButton", pad_button_event(pad + 1, SDL_CONTROLLER_BUTTON_BACK, true), QuitAnswer::play_on},
        {"AltEnter", key_event(SDLK_RETURN, true, KMOD_LALT), QuitAnswer::play_on},
        {"KeyB", key_event(SDLK_b, true), QuitAnswer::play_on},
        {"Space", key_event(SDLK_SPACE, true), QuitAnswer::play_on},
        {"F11", key_event(SDLK_F11, true), QuitAnswer::play_on},
        {"LeftClick", button_event(10, 10, true), QuitAnswer::play_on},
        {"RightClick", button_event(10, 10, true, SDL_BUTTON_RIGHT), QuitAnswer::play_on},
        {"Touch", finger_down(), QuitAnswer::play_on},
        {"EscapeRepeating", repeated(key_event(SDLK_ESCAPE, true)), QuitAnswer::none},
        {"EscapeReleased", key_event(SDLK_ESCAPE, false), QuitAnswer::none},
        {"ClickReleased", button_event(10, 10, false), QuitAnswer::none},
        {"PadBackReleased", pad_button_event(pad, SDL_CONTROLLER_BUTTON_BACK, false), QuitAnswer::none},
        {"MouseMoved", motion_event(20, 20), QuitAnswer::none},
        {"Wheel", wheel(), QuitAnswer::none},
        {"StickMoved", pad_axis_event(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000), QuitAnswer::none},
        {"FocusLost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), QuitAnswer::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::quit_answer(c.event, input.buttons_pressed_by(c.event)), c.answer) << c.name;
    }
    // buttons_pressed_by has to stay a pure question: had it recorded the presses in the table,
    // the game would find keys held that it was never sent.
    EXPECT_EQ(input.sample().keys, 0u) << "asking what an event presses presses nothing";
}

TEST(QuitQuestion, TheButtonsAnEventPressesFollowTheKeyConfig)
{
    platform::KeyConfig keys = platform::default_key_config();
    // 7 is SELECT's place in handheld_buttons(). The assignment replaces the whole list, so
    // SELECT's default keys no longer press it.
    keys.keys[7] = {SDLK_q};  // SELECT on Q alone
    WindowInput input(keys);
    EXPECT_EQ(input.buttons_pressed_by(key_event(SDLK_q, true)), static_cast<u32>(KEY_SELECT));
    EXPECT_EQ(input.buttons_pressed_by(key_event(SDLK_ESCAPE, true)), 0u);
    EXPECT_EQ(platform::quit_answer(key_event(SDLK_q, true), KEY_SELECT), QuitAnswer::quit);
    // Escape presses no button under this config and the mask is 0, yet it quits: the event itself
    // is looked at, so no choice of keys can take this way out from the player.
    EXPECT_EQ(platform::quit_answer(key_event(SDLK_ESCAPE, true), 0), QuitAnswer::quit) << "Escape always confirms";
}

}  // namespace
