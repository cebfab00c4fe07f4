// What window tests ask of the window on the X server: its frame, title bar included, the
// display's usable area, key presses sent to it, and passes run until its answers are in.
#pragma once

#include <SDL.h>

#include <chrono>
#include <thread>

#include "patience.hpp"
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

// Runs the host's passes, at least one, until `done` holds: the X server's (and the window
// manager's) answers have come in. False when they did not within a few seconds (stretched on a
// small or busy machine), or the window closed.
template <typename Done>
bool run_until(platform::WindowHost& host, Done done)
{
    const auto give_up = std::chrono::steady_clock::now() + testing_support::patience(std::chrono::seconds(5));
    do {
        if (!host.keep_running()) return false;
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < give_up);
    return false;
}
