// X errors that do not end the game: Xlib's own handler prints the error and exits, so a request
// about a window that went away under us (a window manager's frame, a drag source, our own
// window destroyed from outside) would end the run. While an XErrorLog is alive, such errors are
// written to the messages, each kind (error and request) once, and the game plays on. A lost
// connection to the X server still ends the run: Xlib allows nothing else.
#pragma once

#include <SDL.h>

#include <ostream>

namespace platform {

class XErrorLog {
public:
    // Takes over Xlib's error handler (where the game is built with Xlib; elsewhere does nothing).
    // Made before SDL_Init: SDL keeps the handler it finds there and puts it back as it quits,
    // before it closes its own connections, so the errors that meet it then are logged too (a
    // wake-up SDL sent on its second connection to a window already destroyed, say).
    explicit XErrorLog(std::ostream& messages);
    // Puts back the handler there was before.
    ~XErrorLog();
    XErrorLog(const XErrorLog&) = delete;
    XErrorLog& operator=(const XErrorLog&) = delete;

private:
    bool installed_ = false;
};

// When it goes, waits for the X server's answers to every request sent so far on the connection
// of the window it was given: the errors about a window destroyed just before then meet the
// XErrorLog, not Xlib's own handler, which SDL puts back as it quits.
class XAnswersAwaited {
public:
    explicit XAnswersAwaited(SDL_Window* window);
    ~XAnswersAwaited();
    XAnswersAwaited(const XAnswersAwaited&) = delete;
    XAnswersAwaited& operator=(const XAnswersAwaited&) = delete;

private:
    void* display_ = nullptr;  // Xlib's Display, where the window is on X11
};

}  // namespace platform
