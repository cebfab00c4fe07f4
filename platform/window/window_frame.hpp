// The window on the desktop through SDL: the displays there are, the borders a window manager
// adds, and the window's first place (a kept one, or centred at the largest size whose window,
// title bar included, fits the display's usable area).
#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <vector>

#include "window/core/settings_file.hpp"
#include "window/core/window_place.hpp"

namespace platform {

// The displays SDL knows, each with its usable area (its whole area where SDL cannot tell).
std::vector<DisplayArea> display_areas();

// The usable area of the display the window is on; none when SDL cannot tell.
std::optional<PixelRect> usable_area_of(SDL_Window* window);

// What the window manager has put around the window so far; none without a window manager.
WindowBorders borders_of(SDL_Window* window);

// The same once a window just shown has been mapped: SDL's events are pumped (and left queued)
// until the window is exposed and a moment more, at most a fifth of a second.
WindowBorders settled_borders(SDL_Window* window);

// The window's inside on the desktop, in window units.
PixelRect window_rect(SDL_Window* window);

// Moves and resizes the window where it is not at `rect` already.
void set_window_rect(SDL_Window* window, const PixelRect& rect);

// Where the window's inside goes at the start: at the kept position when that is on one of the
// displays, else centred on the first; at the kept size, or `scale` times the layout's, or the
// largest size of the layout's shape that fits (fitting_size). Everything but a --scale size is fitted into the display's
// usable area with the borders around it.
PixelRect start_rect(const KeptSettings& start, std::optional<int> scale, std::span<const DisplayArea> displays,
                     const WindowBorders& borders);

}  // namespace platform
