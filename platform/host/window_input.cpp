// Turning SDL's keyboard, mouse and focus events into the buttons and the stylus.
#include "host/window_input.hpp"

#include <algorithm>

#include "3ds.h"
#include "host/handheld_canvas.hpp"

namespace platform {
namespace {

struct KeyMapping {
    SDL_Keycode key;
    std::uint32_t button;
};

// An entry's position here is also its index in WindowInput's keys_. Two keys for one button have
// separate controls, so letting go of Enter keeps START held while keypad Enter is down.
constexpr std::array<KeyMapping, WindowInput::mapped_key_count> key_map{{
    {SDLK_a, KEY_A}, {SDLK_b, KEY_B}, {SDLK_x, KEY_X}, {SDLK_y, KEY_Y}, {SDLK_l, KEY_L}, {SDLK_r, KEY_R},
    {SDLK_UP, KEY_DUP}, {SDLK_DOWN, KEY_DDOWN}, {SDLK_LEFT, KEY_DLEFT}, {SDLK_RIGHT, KEY_DRIGHT},
    {SDLK_RETURN, KEY_START}, {SDLK_KP_ENTER, KEY_START},
    {SDLK_BACKSPACE, KEY_SELECT}, {SDLK_ESCAPE, KEY_SELECT},
}};

bool on_bottom_screen(int x, int y)
{
    return x >= bottom_screen_left && x < bottom_screen_left + bottom_screen_width &&
           y >= bottom_screen_top && y < bottom_screen_top + screen_height;
}

// Turns a canvas coordinate into one within the screen, with points outside moved to the nearest
// edge: for first 40 and size 320, 10 gives 0 and 500 gives 319.
std::uint16_t clamped(int value, int first, int size)
{
    return static_cast<std::uint16_t>(std::clamp(value - first, 0, size - 1));
}

}  // namespace

// Also cancels a release still waiting for a sample, so a quick second press keeps the control
// down.
void WindowInput::Control::press()
{
    down_ = true;
    seen_ = false;
    release_pending_ = false;
}

// A press no sample has seen yet only gets its release noted, and sampled() carries it out. Press,
// release, sample therefore reports the control down once, and the next sample reports it up.
void WindowInput::Control::release()
{
    if (seen_) {
        down_ = false;
    } else {
        release_pending_ = true;
    }
}

// Unlike release(), this drops a press even when no sample has seen it.
void WindowInput::Control::let_go()
{
    down_ = false;
    release_pending_ = false;
}

void WindowInput::Control::sampled()
{
    seen_ = true;
    if (release_pending_) let_go();
}

void WindowInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeats arrive as further SDL_KEYDOWN events and count as new presses, which leaves
        // a held key down.
        set_key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) press_stylus(event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) stylus_.release();
        break;
    case SDL_MOUSEMOTION:
        move_stylus(event.motion.x, event.motion.y);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
        break;
    default:
        break;
    }
}

void WindowInput::release_all()
{
    for (auto& key : keys_) key.let_go();
    stylus_.let_go();
}

InputSample WindowInput::sample()
{
    InputSample sample;
    for (size_t i = 0; i < key_map.size(); ++i) {
        if (keys_[i].down()) sample.keys |= key_map[i].button;
        // Has to follow the reading of down(), because it may end a press whose release was
        // waiting.
        keys_[i].sampled();
    }
    if (stylus_.down()) {
        sample.keys |= KEY_TOUCH;
        sample.touch_x = touch_x_;
        sample.touch_y = touch_y_;
    }
    stylus_.sampled();
    return sample;
}

void WindowInput::press_stylus(int x, int y)
{
    if (!on_bottom_screen(x, y)) return;
    stylus_.press();
    // Comes after press(), since move_stylus ignores a stylus that is not held.
    move_stylus(x, y);
}

void WindowInput::move_stylus(int x, int y)
{
    // Tests held() rather than down(): after a quick click, mouse movement before the next sample
    // must not shift the point clicked. A stylus dragged off the bottom screen stays down at its
    // edge.
    if (!stylus_.held()) return;
    touch_x_ = clamped(x, bottom_screen_left, bottom_screen_width);
    touch_y_ = clamped(y, bottom_screen_top, screen_height);
}

void WindowInput::set_key(SDL_Keycode key, bool down)
{
    // Keys outside the map match no entry and change nothing.
    for (size_t i = 0; i < key_map.size(); ++i) {
        if (key_map[i].key != key) continue;
        if (down) {
            keys_[i].press();
        } else {
            keys_[i].release();
        }
    }
}

}  // namespace platform
