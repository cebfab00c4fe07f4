// A gamepad's buttons and sticks as the handheld's buttons.
//   By position, as the handheld's buttons sit: south = B, east = A, west = Y, north = X;
//   shoulders and triggers = L and R, back = SELECT, start = START, d-pad = D-pad,
//   left stick = Circle Pad (past a dead zone).
//   Pads with Nintendo labels, whose face buttons SDL reports by label, stay right too: the button
//   labelled A is A, and it sits where the handheld's A does.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// How SDL reports a pad's face buttons.
enum class FaceButtons {
    by_position,  // SDL's A is the south button, B east, X west, Y north
    by_label,     // SDL's A is the button labelled A (east on Nintendo pads), B south, X north, Y west
};

// Nintendo pads (Switch Pro, Joy-Cons) while SDL's button-label hint is on (SDL's default).
FaceButtons face_buttons_of(SDL_GameControllerType type, bool label_hint_on);

// The KEY_* bit of a button; 0 for buttons the handheld has no counterpart of.
std::uint32_t gamepad_button_key(SDL_GameControllerButton button, FaceButtons face);

// Stick positions within this of the centre press nothing (of 32767).
inline constexpr int stick_dead_zone = 8000;
// The KEY_CPAD_* bits of the left stick at (x, y); y grows downwards as SDL gives it.
std::uint32_t stick_keys(int x, int y);

// Triggers pressed further than this (of 32767) hold L or R.
inline constexpr int trigger_threshold = 16000;
// KEY_L or KEY_R for a trigger axis pressed past the threshold, else 0.
std::uint32_t trigger_key(SDL_GameControllerAxis axis, int value);

}  // namespace platform
