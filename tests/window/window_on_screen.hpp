// What window tests ask of the window on the X server: its frame, title bar included, the
// display's usable area, and key presses sent to it.
#pragma once

#include <SDL.h>

#include "sdl_events.hpp"
#include "window/window_frame.hpp"
#include "window/window_host.hpp"

inline platform::PixelRect frame_of(const platform::WindowHost& host)
{
    return platform::frame_around(platform::window_rect(host.sdl_window()), platform::borders_of(host.sdl_window()));
}

// The first display's area that windows may use.
inline platform::PixelRect usable_area()
{
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    return {usable.x, usable.y, usable.w, usable.h};
}

inline bool inside(const platform::PixelRect& frame, const platform::PixelRect& area)
{
    return frame.x >= area.x && frame.y >= area.y && frame.x + frame.width <= area.x + area.width &&
           frame.y + frame.height <= area.y + area.height;
}

// The key pressed and let go, as events for the host's window.
inline void press(const platform::WindowHost& host, SDL_Keycode key)
{
    for (const bool down : {true, false}) {
        SDL_Event event = key_event(key, down, KMOD_NONE, SDL_GetWindowID(host.sdl_window()));
        SDL_PushEvent(&event);
    }
}
