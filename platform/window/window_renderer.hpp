// The renderer the window draws with: SDL's first choice (OpenGL where the machine has it) unless
// that OpenGL is drawn on the processor by a software rasteriser (a virtual X server, a machine
// without a graphics driver). There SDL's own software renderer, drawing straight into the
// window's shared-memory image, takes a fraction of the time Mesa's rasteriser threads would.
// SDL_RENDER_DRIVER names a renderer ("software", "opengl", ...) and wins over the choice.
#pragma once

#include <SDL.h>

#include <string_view>

namespace platform {

// Whether an OpenGL GL_RENDERER string names a rasteriser that runs on the processor.
bool is_software_rasteriser(std::string_view gl_renderer);

// A renderer for `window`, or null when none can be made (SDL_GetError says why).
SDL_Renderer* make_window_renderer(SDL_Window* window);

}  // namespace platform
