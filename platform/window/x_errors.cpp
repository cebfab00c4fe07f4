// Xlib's error handler is a plain function for the whole process, so what it needs (where to
// write, which kinds it has written) lives in this file, set while the XErrorLog is alive.
#include "window/x_errors.hpp"

#include <SDL_syswm.h>

#ifdef TESSERAVOLTIX_X11
#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <utility>

#include "window/x11_window.hpp"
#endif

namespace platform {

#ifdef TESSERAVOLTIX_X11
namespace {

using ErrorKind = std::pair<unsigned char, unsigned char>;  // error code, major request code
constexpr std::size_t kinds_kept = 64;                      // past that, nothing more is written

struct ErrorLogState {
    std::ostream* messages = nullptr;
    int (*previous)(Display*, XErrorEvent*) = nullptr;
    std::array<ErrorKind, kinds_kept> written{};
    std::size_t written_count = 0;
};

ErrorLogState state;

bool first_of_its_kind(ErrorKind kind)
{
    for (std::size_t i = 0; i < state.written_count; ++i) {
        if (state.written[i] == kind) return false;
    }
    if (state.written_count == kinds_kept) return false;
    state.written[state.written_count++] = kind;
    return true;
}

// Only Xlib's local look-ups here: a handler must not talk to the server.
int log_x_error(Display* display, XErrorEvent* error)
{
    if (state.messages == nullptr || !first_of_its_kind({error->error_code, error->request_code})) return 0;
    char what[128] = "";
    XGetErrorText(display, error->error_code, what, sizeof what);
    char number[16];
    std::snprintf(number, sizeof number, "%d", error->request_code);
    char request[64] = "";  // an extension's requests have no name here
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    *state.messages << "X error, ignored: " << what << " in ";
    if (request[0] != '\0') {
        *state.messages << request;
    } else {
        *state.messages << "request " << number;
    }
    *state.messages << " (the game plays on; this kind is not shown again)\n";
    state.messages->flush();
    return 0;
}

}  // namespace

XErrorLog::XErrorLog(std::ostream& messages)
{
    state.messages = &messages;
    state.written_count = 0;
    state.previous = XSetErrorHandler(log_x_error);
    installed_ = true;
}

XErrorLog::~XErrorLog()
{
    if (!installed_) return;
    XSetErrorHandler(state.previous);
    state.messages = nullptr;
}

XAnswersAwaited::XAnswersAwaited(SDL_Window* window)
{
    if (const auto info = x11_window_info(window)) display_ = info->info.x11.display;
}

XAnswersAwaited::~XAnswersAwaited()
{
    if (display_ != nullptr) XSync(static_cast<Display*>(display_), False);
}

#else  // SDL without X11: nothing to take over

XErrorLog::XErrorLog(std::ostream&) {}
XErrorLog::~XErrorLog() = default;
XAnswersAwaited::XAnswersAwaited(SDL_Window*) {}
XAnswersAwaited::~XAnswersAwaited() = default;

#endif

}  // namespace platform
