/*
 * Asks SDL for a window's system handles, with the version filled in first as SDL requires, and
 * passes on only X11 ones.
 */
#include "window/x11_window.hpp"

namespace platform {

std::optional<SDL_SysWMinfo> x11_window_info(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return info;
}

}  // namespace platform
