// The X server's extensions, asked through the window's own connection.
#include "window/display_drawing.hpp"

#include <array>

#include "window/x11_window.hpp"

#ifdef TESSERAVOLTIX_X11
#include <X11/Xlib.h>
#endif

namespace platform {

bool opengl_drawn_by_processor(SDL_Window* window)
{
#ifdef TESSERAVOLTIX_X11
    const auto info = x11_window_info(window);
    if (!info) return false;
    Display* display = info->info.x11.display;
    // Mesa's hardware drivers reach the graphics card through DRI3 or DRI2; NVIDIA's through its own.
    constexpr std::array<const char*, 3> direct_rendering{"DRI3", "DRI2", "NV-GLX"};
    for (const char* extension : direct_rendering) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, extension, &opcode, &event, &error)) return false;
    }
    return true;
#else
    (void)window;
    return false;
#endif
}

}  // namespace platform
