// SDL events made by hand, as SDL would deliver them to a window (window id 0: any window).
#pragma once

#include <SDL.h>

// Builds single SDL events by zeroing the whole union, then setting the type and the member that
// belongs to it. Fields without a parameter stay 0, timestamps included. The events are only
// returned, not pushed to SDL's queue, so the caller decides where they go.
inline SDL_Event key_event(SDL_Keycode key, bool down, Uint16 modifiers = KMOD_NONE, Uint32 window = 0)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

inline SDL_Event button_event(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint32 window = 0)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// `buttons`: the mouse buttons held during the motion (SDL_BUTTON_LMASK ...).
inline SDL_Event motion_event(int x, int y, Uint32 buttons = 0, Uint32 window = 0)
{
    // xrel and yrel stay 0: the event tells where the mouse is, not how far it moved.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window;
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// data1 and data2 stay 0, so a resize or move event made here carries no size or position.
inline SDL_Event window_event(SDL_WindowEventID id, Uint32 window = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = id;
    return event;
}

// `pad` is the joystick's instance id, which SDL puts in these events, not the device index used
// to open it.
inline SDL_Event pad_button_event(SDL_JoystickID pad, SDL_GameControllerButton button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

inline SDL_Event pad_axis_event(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    // Axis values run from -32768 to 32767; a larger int does not survive the cast, so 32768 would
    // arrive as -32768.
    event.caxis.value = static_cast<Sint16>(value);
    return event;
}
