// The stylus pointer's look: a cross-hair in the window's pixels, drawn over the bottom screen
// after the picture, so it is in no frame, dump or screenshot.
#pragma once

#include <SDL.h>

#include "window/core/screen_layout.hpp"

namespace platform {

// A white cross with a black rim centred on bottom-screen pixel `point` of `screen` (where the
// bottom screen is in the window), sized with the screen's scale.
void draw_stylus_pointer(SDL_Renderer* renderer, const PixelRect& screen, TouchPoint point);
// The window pixels that cross covers.
PixelRect stylus_pointer_bounds(const PixelRect& screen, TouchPoint point);

}  // namespace platform
