// X errors that reach the game while SDL quits its video: SDL puts back the handler it found at
// SDL_Init before it closes its connections, so an error met then (a wake-up SDL sent to a window
// already destroyed) would end the run through Xlib's own handler unless the log was there first.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "virtual_display.hpp"
#include "window/x_errors.hpp"

// In sanitizer builds: the GL driver and D-Bus that SDL loads keep memory to the end, which is
// not ours to find.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using XErrorLogTest = VirtualDisplayTest;

// A request about a window no client has: the X server answers it with BadWindow.
void ask_about_a_missing_window(Display* display)
{
    constexpr Window missing = 0x1fffff;
    XMapWindow(display, missing);
}

TEST_F(XErrorLogTest, AnErrorMetWhileSdlQuitsItsVideoIsWrittenNotFatal)
{
    EXPECT_EXIT(
        {
            std::ostringstream messages;
            {
                const platform::XErrorLog log(messages);  // as the window host makes it: before SDL_Init
                if (SDL_Init(SDL_INIT_VIDEO) != 0) std::exit(3);
                Display* other = XOpenDisplay(nullptr);
                if (other == nullptr) std::exit(4);
                ask_about_a_missing_window(other);
                XFlush(other);
                SDL_Quit();            // puts back the handler SDL found at SDL_Init
                XCloseDisplay(other);  // the answer arrives now, as on SDL's own second connection
            }
            std::fputs(messages.str().c_str(), stderr);
            std::exit(messages.str().find("X error, ignored: BadWindow") != std::string::npos ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "X error, ignored: BadWindow");
}

}  // namespace
