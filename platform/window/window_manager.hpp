// Whether a window manager looks after the window. Desktop fullscreen is a request to it; where
// none runs (a bare X server), nothing would answer and the window would keep its size while SDL
// takes it for the display's.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

// False only where the window is on X11 and no window manager announces itself on the root
// window (_NET_SUPPORTING_WM_CHECK); true elsewhere, so that SDL's own fullscreen is used.
bool window_manager_present(SDL_Window* window);

// The window system's message says that another client destroyed `window` under us (SDL tells
// nothing of it; nothing could be shown any more). Needs SDL_SYSWMEVENT enabled.
bool destroyed_under_us(const SDL_SysWMmsg& message, SDL_Window* window);

}  // namespace platform
