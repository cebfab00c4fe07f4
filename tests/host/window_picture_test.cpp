// What the window shows, read back from the X server, while the window uploads only the rows
// that changed and presents nothing for an equal picture: after every present it must be the
// handheld picture. And what a bare X server (no window manager) does to the window: fullscreen
// and back, and X errors that must not end the game. Skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.hpp"
#include "sdl_events.hpp"
#include "system/sdmc.hpp"
#include "virtual_display.hpp"
#include "window/window_host.hpp"

extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int width = 400;
constexpr int height = 480;

SDL_SysWMinfo x11_info(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return info;
}

// Where the X server has the window, and how large: not what SDL believes.
struct XGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const XGeometry&, const XGeometry&) = default;
};

XGeometry x_geometry(SDL_Window* window)
{
    const SDL_SysWMinfo info = x11_info(window);
    Display* display = info.info.x11.display;
    if (display == nullptr) return {};
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    Window child = 0;
    XGeometry geometry{0, 0, attributes.width, attributes.height};
    XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y,
                          &child);
    return geometry;
}

// The window's pixels as 0xRRGGBB, read from the X server; the window's size by default.
std::vector<std::uint32_t> window_pixels(SDL_Window* window, int wide = width, int high = height)
{
    const XGeometry geometry = x_geometry(window);
    if (geometry.width < wide || geometry.height < high) return {};  // X would refuse to read that much
    const SDL_SysWMinfo info = x11_info(window);
    Display* display = info.info.x11.display;
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, wide, high, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(wide) * high);
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

std::ostream& operator<<(std::ostream& out, const XGeometry& g)
{
    return out << g.width << " x " << g.height << " at " << g.x << "," << g.y;
}

// The handheld picture as RGB: top at (0, 0), bottom at (40, 240), black beside it.
std::vector<std::uint32_t> expected_pixels(const std::vector<std::uint32_t>& top,
                                           const std::vector<std::uint32_t>& bottom)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 400; ++x) pixels[std::size_t(y) * width + x] = top[std::size_t(y) * 400 + x] >> 8;
        for (int x = 0; x < 320; ++x)
            pixels[std::size_t(240 + y) * width + 40 + x] = bottom[std::size_t(y) * 320 + x] >> 8;
    }
    return pixels;
}

void expect_picture(const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& expected,
                    const std::string& when)
{
    ASSERT_EQ(shown.size(), expected.size()) << when << ": the window could not be read";
    const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin());
    ASSERT_TRUE(differ.first == shown.end())
        << when << ": pixel " << (differ.first - shown.begin()) % width << "," << (differ.first - shown.begin()) / width
        << " is " << std::hex << *differ.first << ", not " << *differ.second;
}

// Bands of rows repainted on one screen or both, or nothing at all, pass after pass.
TEST_F(VirtualDisplayTest, WindowShowsEachPictureWhileUploadingOnlyWhatChanged)
{
    std::vector<std::uint32_t> top(400 * 240, 0x336699FFu), bottom(320 * 240, 0x993366FFu);
    const platform::Canvas top_canvas{top.data(), 400, 240};
    const platform::Canvas bottom_canvas{bottom.data(), 320, 240};
    platform::WindowHost host({.scale = 1, .fps = 0});
    std::mt19937 random(5);
    for (int pass = 0; pass < 40; ++pass) {
        ASSERT_TRUE(host.keep_running());
        const int change = int(random() % 4);  // 0: none, 1: top, 2: bottom, 3: both
        for (auto* screen : {&top, &bottom}) {
            const bool is_top = screen == &top;
            if (change == 0 || (change == 1 && !is_top) || (change == 2 && is_top)) continue;
            const int screen_width = is_top ? 400 : 320;
            const int first = int(random() % 240);
            const int rows = 1 + int(random() % (240 - first));
            const std::uint32_t colour = std::uint32_t(random()) | 0xFFu;
            for (int y = first; y < first + rows; ++y)
                for (int x = int(random() % 8); x < screen_width; x += 3)
                    (*screen)[std::size_t(y) * screen_width + x] = colour;
        }
        host.present(top_canvas, bottom_canvas);
        expect_picture(window_pixels(host.sdl_window()), expected_pixels(top, bottom),
                       "pass " + std::to_string(pass) + ", change " + std::to_string(change));
    }
}

void press(const platform::WindowHost& host, SDL_Keycode key)
{
    const Uint32 window = SDL_GetWindowID(host.sdl_window());
    for (const bool down : {true, false}) {
        SDL_Event event = key_event(key, down, KMOD_NONE, window);
        SDL_PushEvent(&event);
    }
}

// The display is square: the 400 x 480 picture fills its height, centred, bars beside it.
void expect_covering(const platform::WindowHost& host)
{
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(x_geometry(host.sdl_window()), (XGeometry{display.x, display.y, display.w, display.h}));
    const auto shown = window_pixels(host.sdl_window(), display.w, display.h);
    ASSERT_EQ(shown.size(), std::size_t(display.w) * display.h) << "the window does not cover the display";
    const int picture_width = display.h * 400 / 480;
    const int left = (display.w - picture_width) / 2;
    const int margin = 2 * display.h / 480;  // inside the screen whatever the smoothing at its edge
    const auto at = [&](int x, int y) { return shown[std::size_t(y) * display.w + x]; };
    EXPECT_EQ(at(left + picture_width / 2, 120 * display.h / 480), 0x336699u) << "the top screen";
    EXPECT_EQ(at(left + picture_width - 1 - margin, margin), 0x336699u) << "the top screen's corner";
    EXPECT_EQ(at(left + picture_width / 2, 360 * display.h / 480), 0x993366u) << "the bottom screen";
    EXPECT_EQ(at(left / 2, display.h / 2), 0u) << "the bar beside the picture";
    EXPECT_EQ(at(display.w - 1 - left / 2, display.h / 2), 0u) << "the bar beside the picture";
}

// Nothing answers a fullscreen request on a bare X server: the window must cover the display
// itself, show the whole picture there (at the start or after F11), and come back to its place
// and size.
TEST_F(VirtualDisplayTest, FullscreenWithoutAWindowManagerCoversTheDisplayWithTheWholePictureAndComesBack)
{
    std::vector<std::uint32_t> top(400 * 240, 0x336699FFu), bottom(320 * 240, 0x993366FFu);
    const platform::Canvas top_canvas{top.data(), 400, 240};
    const platform::Canvas bottom_canvas{bottom.data(), 320, 240};
    const auto pass = [&](platform::WindowHost& host) {
        ASSERT_TRUE(host.keep_running());
        host.present(top_canvas, bottom_canvas);
    };
    {
        SCOPED_TRACE("--fullscreen");
        platform::WindowHost host({.scale = 1, .fps = 0, .fullscreen = true});
        pass(host);
        expect_covering(host);
        press(host, SDLK_F11);
        pass(host);
        EXPECT_EQ(x_geometry(host.sdl_window()).width, width);
        expect_picture(window_pixels(host.sdl_window()), expected_pixels(top, bottom), "out of fullscreen");
    }
    SCOPED_TRACE("F11");
    platform::WindowHost host({.scale = 1, .fps = 0});
    pass(host);
    const XGeometry windowed = x_geometry(host.sdl_window());
    ASSERT_EQ(windowed.width, width);
    press(host, SDLK_F11);
    pass(host);
    expect_covering(host);
    press(host, SDLK_F11);
    pass(host);
    EXPECT_EQ(x_geometry(host.sdl_window()), windowed);
    expect_picture(window_pixels(host.sdl_window()), expected_pixels(top, bottom), "back from fullscreen");
}

// Requests about a window that is no more (a drag source, a frame, our own window destroyed by
// another client) fail with X errors; each kind is told once and the game plays on.
TEST_F(VirtualDisplayTest, XErrorsAreToldOnceEachAndTheGamePlaysOn)
{
    std::vector<std::uint32_t> top(400 * 240, 0x336699FFu), bottom(320 * 240, 0x993366FFu);
    const platform::Canvas top_canvas{top.data(), 400, 240};
    const platform::Canvas bottom_canvas{bottom.data(), 320, 240};
    std::ostringstream messages;
    platform::WindowHost host({.scale = 1, .fps = 0, .messages = &messages});
    Display* display = x11_info(host.sdl_window()).info.x11.display;
    ASSERT_NE(display, nullptr);
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    for (int time = 0; time < 3; ++time) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* value = nullptr;
        XGetWindowProperty(display, gone, XA_WM_NAME, 0, 1, False, AnyPropertyType, &type, &format, &items, &left,
                           &value);
        if (value) XFree(value);
        XMapWindow(display, gone);
    }
    XSync(display, False);

    const std::string told = messages.str();
    const auto count = [&](const std::string& what) {
        std::size_t found = 0;
        for (auto at = told.find(what); at != std::string::npos; at = told.find(what, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("X error"), 2u) << told;
    EXPECT_EQ(count("BadWindow"), 2u) << told;
    EXPECT_EQ(count("X_GetProperty"), 1u) << told;
    EXPECT_EQ(count("X_MapWindow"), 1u) << told;
    ASSERT_TRUE(host.keep_running());
    host.present(top_canvas, bottom_canvas);
    expect_picture(window_pixels(host.sdl_window()), expected_pixels(top, bottom), "after the errors");
}

// Another client destroys the window (as `xdotool windowclose` does): nothing can show again, so
// the run ends as when the window is closed, and SDL's own last requests about it, failing, end
// nothing either.
TEST_F(VirtualDisplayTest, AWindowDestroyedByAnotherClientEndsTheRunAsClosingItDoes)
{
    std::ostringstream messages;
    {
        platform::WindowHost host({.scale = 1, .fps = 0, .messages = &messages});
        ASSERT_TRUE(host.keep_running());
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        XDestroyWindow(other, x11_info(host.sdl_window()).info.x11.window);
        XCloseDisplay(other);
        int passes = 0;
        while (host.keep_running() && passes < 1000) ++passes;
        EXPECT_LT(passes, 1000) << "the run went on without its window";
    }
    EXPECT_NE(messages.str().find("X error, ignored: BadWindow"), std::string::npos) << messages.str();
}

// The game's save fails (its SD folder is gone): the window shows "progress cannot be saved:
// REASON" on a strip across the top of the picture, and the frames dumped stay the game's own.
TEST_F(VirtualDisplayTest, ASaveThatFailsIsShownOverThePictureButNeverInTheDump)
{
    ScratchFolder scratch;
    platform::set_sdmc_root(scratch / "gone");
    std::vector<std::uint32_t> top(400 * 240, 0x336699FFu), bottom(320 * 240, 0x993366FFu);
    const platform::Canvas top_canvas{top.data(), 400, 240};
    const platform::Canvas bottom_canvas{bottom.data(), 320, 240};
    platform::WindowHost host({.scale = 1, .fps = 0, .dump_folder = scratch / "dump"});
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.notice(), std::nullopt);

    EXPECT_EQ(sdmc_fopen("/TESSERAVOLTIX_2DS.sav.tmp", "w+b"), nullptr);  // what the game's save does first
    EXPECT_NE(sdmc_remove("/TESSERAVOLTIX_2DS.sav.tmp"), 0);
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.notice().value_or(""), "progress cannot be saved: folder missing");
    host.present(top_canvas, bottom_canvas);

    const auto shown = window_pixels(host.sdl_window());
    const auto expected = expected_pixels(top, bottom);
    ASSERT_EQ(shown.size(), expected.size()) << "the window could not be read";
    const auto strip_end = shown.begin() + std::ptrdiff_t(width) * platform::notice_height;
    EXPECT_FALSE(std::equal(shown.begin(), strip_end, expected.begin())) << "the notice is drawn over the top";
    EXPECT_TRUE(std::equal(strip_end, shown.end(), expected.begin() + (strip_end - shown.begin())))
        << "and nowhere else";

    const auto dumped = platform::read_png(scratch / "dump" / "frame-000002.png");
    ASSERT_EQ(dumped.width * dumped.height, width * height);
    for (std::size_t at = 0; at < expected.size(); ++at) {
        const std::uint8_t* rgb = &dumped.bytes[at * 4];
        const std::uint32_t pixel = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
        ASSERT_EQ(pixel, expected[at]) << "dumped pixel " << at % width << "," << at / width;
    }
    platform::set_sdmc_root({});
}

}  // namespace
