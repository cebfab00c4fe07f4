// What SDL tells of a window on X11: its X display and window.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

namespace platform {

// The window's system information where it is on X11; none elsewhere.
std::optional<SDL_SysWMinfo> x11_window_info(SDL_Window* window);

}  // namespace platform
