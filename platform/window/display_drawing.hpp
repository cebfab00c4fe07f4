// Whether OpenGL on the window's display could only be drawn by the processor, asked of the display
// itself without loading any OpenGL driver: on X11, a display that offers no direct rendering
// (neither DRI3 nor DRI2, nor NVIDIA's own GLX) gives OpenGL nothing but Mesa's software
// rasteriser (a virtual X server such as Xvfb, a remote display).
#pragma once

#include <SDL.h>

namespace platform {

// True only when that is known; false where it is not (another video driver, a display with
// direct rendering, which may still be drawn by the processor: the renderer's own string says).
bool opengl_drawn_by_processor(SDL_Window* window);

}  // namespace platform
