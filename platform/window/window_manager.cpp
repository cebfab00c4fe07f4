/*
 * Asks Xlib whether a window manager is running and whether a message reports the destruction of
 * this very window; in a build without X11, or where x11_window_info() gives nothing, the answers
 * are fixed at true and false.
 */
#include "window/window_manager.hpp"

#include "window/x11_window.hpp"

#ifdef TESSERAVOLTIX_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

bool window_manager_present(SDL_Window* window)
{
#ifdef TESSERAVOLTIX_X11
    const auto info = x11_window_info(window);
    if (!info) return true;
    Display* display = info->info.x11.display;
    // Looks the name up without creating it: None means no client has ever used it, so no manager
    // can have announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &left, &value);
    if (value != nullptr) XFree(value);
    // Success alone isn't enough, as a missing property also returns it, with type None and no
    // items.
    return status == Success && type == XA_WINDOW && items == 1;
#else
    (void)window;
    return true;
#endif
}

bool destroyed_under_us(const SDL_SysWMmsg& message, SDL_Window* window)
{
#ifdef TESSERAVOLTIX_X11
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) return false;
    const auto info = x11_window_info(window);
    return info && message.msg.x11.event.xdestroywindow.window == info->info.x11.window;
#else
    (void)message;
    (void)window;
    return false;
#endif
}

}  // namespace platform
