// Which events answer the quit question, and how.
#include "window/quit_question.hpp"

#include "3ds.h"
#include "window/hotkeys.hpp"

namespace platform {
namespace {

// Relies on quit_answer having dropped repeats first: a held Escape would count here.
bool confirms(const SDL_Event& event, std::uint32_t buttons_pressed)
{
    // Tested before the fixed keys, so whatever key or pad button is bound to SELECT or A confirms
    // too.
    if ((buttons_pressed & (KEY_SELECT | KEY_A)) != 0) return true;
    // The type check comes first because event.key holds meaningful data only in keyboard events.
    if (event.type != SDL_KEYDOWN || is_alt_enter(event.key)) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

bool is_press(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        // Otherwise a key held since before the question would answer it by repeating.
        return event.key.repeat == 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

QuitAnswer quit_answer(const SDL_Event& event, std::uint32_t buttons_pressed)
{
    if (!is_press(event)) return QuitAnswer::none;
    return confirms(event, buttons_pressed) ? QuitAnswer::quit : QuitAnswer::play_on;
}

}  // namespace platform
