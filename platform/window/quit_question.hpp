// The question a SELECT from the keyboard or a pad asks in the window before the game gets it:
// one slip of a key does not end the game. Input scripts deliver SELECT straight.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

enum class QuitAnswer {
    none,     // not an answer: a release, a motion, a repeat, the window's own events
    quit,     // a second SELECT, Escape, Enter or A: the game gets its SELECT
    play_on,  // any other key, pad button, click or touch: back to the game, which gets none of it
};

// What `event` answers while the question shows; `buttons_pressed` are the handheld buttons it
// presses (WindowInput::buttons_pressed_by). Alt+Enter is the fullscreen key, not an Enter.
QuitAnswer quit_answer(const SDL_Event& event, std::uint32_t buttons_pressed);

}  // namespace platform
