// What the window shows, read back from the X server, while the window uploads only the rows
// that changed and presents nothing for an equal picture: after every present it must be the
// handheld picture, with SDL's OpenGL renderer and with its software one, at 1x and scaled. And
// what a bare X server (no window manager) does to the window: fullscreen and back, X errors that
// must not end the game, the window destroyed by another client. Skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scratch_folder.hpp"
#include "sdl_events.hpp"
#include "system/sdmc.hpp"
#include "virtual_display.hpp"
#include "window/core/picture_scaler.hpp"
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

std::ostream& operator<<(std::ostream& out, const XGeometry& g)
{
    return out << g.width << " x " << g.height << " at " << g.x << "," << g.y;
}

// The window's top-left `wide` x `high` pixels as 0xRRGGBB, read from the X server; none when the
// window is smaller.
std::vector<std::uint32_t> window_area(SDL_Window* window, int wide, int high)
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

// The window's pixels: `scale` times the handheld's size.
std::vector<std::uint32_t> window_pixels(SDL_Window* window, int scale)
{
    return window_area(window, width * scale, height * scale);
}

// The handheld picture as RGB, each pixel `scale` x `scale`: top at (0, 0), bottom at (40, 240),
// black beside it.
std::vector<std::uint32_t> expected_pixels(const std::vector<std::uint32_t>& top,
                                           const std::vector<std::uint32_t>& bottom, int scale)
{
    const int shown_width = width * scale;
    std::vector<std::uint32_t> pixels(std::size_t(shown_width) * height * scale, 0);
    for (int y = 0; y < height * scale; ++y) {
        const int row = y / scale;
        for (int x = 0; x < shown_width; ++x) {
            const int column = x / scale;
            std::uint32_t& pixel = pixels[std::size_t(y) * shown_width + x];
            if (row < 240) pixel = top[std::size_t(row) * 400 + column] >> 8;
            if (row >= 240 && column >= 40 && column < 360)
                pixel = bottom[std::size_t(row - 240) * 320 + column - 40] >> 8;
        }
    }
    return pixels;
}

// Two screens of the handheld and the host that shows them.
struct Screens {
    std::vector<std::uint32_t> top = std::vector<std::uint32_t>(400 * 240, 0x336699FFu);
    std::vector<std::uint32_t> bottom = std::vector<std::uint32_t>(320 * 240, 0x993366FFu);

    void present(platform::WindowHost& host) const
    {
        host.present({const_cast<std::uint32_t*>(top.data()), 400, 240},
                     {const_cast<std::uint32_t*>(bottom.data()), 320, 240});
    }
};

// Empty when the window shows the screens at `scale`, else where and how it differs.
std::string difference(platform::WindowHost& host, const Screens& screens, int scale)
{
    const auto shown = window_pixels(host.sdl_window(), scale);
    const auto expected = expected_pixels(screens.top, screens.bottom, scale);
    if (shown.size() != expected.size()) return "the window could not be read";
    const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin());
    if (differ.first == shown.end()) return {};
    const auto at = differ.first - shown.begin();
    std::ostringstream text;
    text << "pixel " << at % (width * scale) << "," << at / (width * scale) << " is " << std::hex << *differ.first
         << ", not " << *differ.second;
    return text.str();
}

// How the window presents: SDL's renderer named as SDL_RENDER_DRIVER would (empty: the window's
// own choice) and the window's scale.
struct Presenting {
    const char* driver;
    int scale;
};

class WindowPictureTest : public VirtualDisplayTest, public testing::WithParamInterface<Presenting> {
protected:
    void SetUp() override
    {
        VirtualDisplayTest::SetUp();
        if (IsSkipped()) return;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam().driver);  // SDL_Quit clears it after each host
    }
};

// Bands of rows repainted on one screen or both, or nothing at all, pass after pass.
TEST_P(WindowPictureTest, WindowShowsEachPictureWhileUploadingOnlyWhatChanged)
{
    const int scale = GetParam().scale;
    Screens screens;
    platform::WindowHost host({.scale = scale, .fps = 0});
    std::mt19937 random(5);
    for (int pass = 0; pass < 40; ++pass) {
        ASSERT_TRUE(host.keep_running());
        const int change = int(random() % 4);  // 0: none, 1: top, 2: bottom, 3: both
        for (auto* screen : {&screens.top, &screens.bottom}) {
            const bool is_top = screen == &screens.top;
            if (change == 0 || (change == 1 && !is_top) || (change == 2 && is_top)) continue;
            const int screen_width = is_top ? 400 : 320;
            const int first = int(random() % 240);
            const int rows = 1 + int(random() % (240 - first));
            const std::uint32_t colour = std::uint32_t(random()) | 0xFFu;
            for (int y = first; y < first + rows; ++y)
                for (int x = int(random() % 8); x < screen_width; x += 3)
                    (*screen)[std::size_t(y) * screen_width + x] = colour;
        }
        screens.present(host);
        ASSERT_EQ(difference(host, screens, scale), "") << "pass " << pass << ", change " << change;
    }
}

// A renderer that lost its textures (or their contents) says so with an event; the picture is
// uploaded again, so what the window draws next (here for an expose) is the picture, not the
// empty textures made anew.
TEST_P(WindowPictureTest, PictureComesBackAfterTheRendererLostItsTextures)
{
    const int scale = GetParam().scale;
    Screens screens;
    for (std::size_t i = 0; i < screens.top.size(); i += 7) screens.top[i] = 0xFFCC00FFu;
    platform::WindowHost host({.scale = scale, .fps = 0});
    ASSERT_TRUE(host.keep_running());
    screens.present(host);
    for (const Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        SDL_Event reset{};
        reset.type = type;
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(host.sdl_window());
        ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
        ASSERT_TRUE(host.keep_running());
        ASSERT_EQ(difference(host, screens, scale), "") << "after event " << std::hex << type;
    }
}

// The picture the window should show at `size`: the whole frame scaled as the layout says.
std::vector<std::uint32_t> scaled_whole(const Screens& screens, platform::PixelSize size)
{
    platform::HandheldCanvas handheld;
    handheld.compose({const_cast<std::uint32_t*>(screens.top.data()), 400, 240},
                     {const_cast<std::uint32_t*>(screens.bottom.data()), 320, 240});
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * size.height);
    platform::PictureScaler scaler;
    const platform::LayoutChoice layout;  // stacked, sharp filling: the window's default
    scaler.set_view(platform::place_screens(layout, size), layout.scale);
    const platform::WindowPixels window{pixels.data(), size.width, size.height, size.width};
    scaler.clear_bars(window);
    scaler.scale(handheld.canvas(), {0, 0, size.width, size.height}, window);
    return pixels;
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowPictureTest,
                         testing::Values(Presenting{"", 1}, Presenting{"", 2}, Presenting{"software", 2},
                                         Presenting{"opengl", 1}, Presenting{"opengl", 2}),
                         [](const testing::TestParamInfo<Presenting>& info) {
                             const std::string driver = *info.param.driver ? info.param.driver : "chosen";
                             return driver + "_" + std::to_string(info.param.scale) + "x";
                         });

// On a virtual X server OpenGL is Mesa's software rasteriser: the window draws with SDL's
// software renderer unless SDL_RENDER_DRIVER names another.
TEST_F(VirtualDisplayTest, WindowChoosesTheSoftwareRendererWhereOpenGlRunsOnTheProcessor)
{
    for (const auto& [driver, chosen] : {std::pair{"", "software"}, {"software", "software"}, {"opengl", "opengl"}}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        platform::WindowHost host({.scale = 1, .fps = 0});
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(host.sdl_window()), &info), 0) << SDL_GetError();
        EXPECT_STREQ(info.name, chosen) << "SDL_RENDER_DRIVER=" << driver;
    }
}

// At sizes no whole scale fills, and after each resize, the window scales only what changed,
// into its own image (the renderer chosen here) or a texture (OpenGL's); read back, it must be the
// whole frame scaled, pixel for pixel.
TEST_F(VirtualDisplayTest, AtBrokenScalesAndAfterResizesTheWindowIsTheWholeFrameScaled)
{
    for (const char* driver : {"", "opengl"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        Screens screens;
        platform::WindowHost host({.scale = 1, .fps = 0});
        std::mt19937 random(11);
        for (const platform::PixelSize size : {platform::PixelSize{600, 720}, {900, 1080}, {523, 611}, {1200, 700}}) {
            SDL_SetWindowPosition(host.sdl_window(), 0, 0);  // all on the display, where X can read it
            SDL_SetWindowSize(host.sdl_window(), size.width, size.height);
            // Once the X server has the new size (x_geometry waits for it), the next pass sees it.
            ASSERT_EQ(x_geometry(host.sdl_window()).width, size.width);
            for (int pass = 0; pass < 6; ++pass) {
                ASSERT_TRUE(host.keep_running());
                auto& screen = pass % 2 ? screens.top : screens.bottom;
                const int screen_width = pass % 2 ? 400 : 320;
                const int x0 = int(random() % 300), y0 = int(random() % 200);
                for (int y = y0; y < y0 + 30; ++y)
                    for (int x = x0; x < x0 + 17; ++x)
                        screen[std::size_t(y) * screen_width + x] = (std::uint32_t(random()) & 0xFFFFFF00u) | 0xFF;
                screens.present(host);
                const auto shown = window_area(host.sdl_window(), size.width, size.height);
                ASSERT_EQ(shown.size(), std::size_t(size.width) * size.height)
                    << "the window could not be read at " << size.width << " x " << size.height << ": it is "
                    << x_geometry(host.sdl_window());
                const auto expected = scaled_whole(screens, size);
                const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin());
                ASSERT_TRUE(differ.first == shown.end())
                    << "SDL_RENDER_DRIVER=" << driver << ", " << size.width << " x " << size.height << ", pass " << pass
                    << ": pixel " << (differ.first - shown.begin()) % size.width << ","
                    << (differ.first - shown.begin()) / size.width << " is " << std::hex << *differ.first << ", not "
                    << *differ.second;
            }
        }
    }
}

// Whether an OpenGL driver is mapped into this process (Mesa's, and the LLVM its rasteriser uses).
bool opengl_driver_loaded()
{
    std::ifstream maps("/proc/self/maps");
    const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    for (const char* library : {"_dri.so", "libGLX_mesa", "libLLVM"})
        if (all.find(library) != std::string::npos) return true;
    return false;
}

// A virtual X server offers no direct rendering: the window knows its OpenGL would be drawn by
// the processor without making an OpenGL renderer, so no OpenGL driver is ever loaded.
TEST_F(VirtualDisplayTest, TheChosenRendererLoadsNoOpenGlDriver)
{
    if (opengl_driver_loaded()) GTEST_SKIP() << "an earlier test in this process loaded an OpenGL driver";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    Screens screens;
    platform::WindowHost host({.scale = 2, .fps = 0});
    ASSERT_TRUE(host.keep_running());
    screens.present(host);
    EXPECT_FALSE(opengl_driver_loaded());
    ASSERT_EQ(difference(host, screens, 2), "");
}

void press(const platform::WindowHost& host, SDL_Keycode key)
{
    const Uint32 window = SDL_GetWindowID(host.sdl_window());
    for (const bool down : {true, false}) {
        SDL_Event event = key_event(key, down, KMOD_NONE, window);
        SDL_PushEvent(&event);
    }
}

void pass(platform::WindowHost& host, const Screens& screens)
{
    ASSERT_TRUE(host.keep_running());
    screens.present(host);
}

// The display is square: the 400 x 480 picture fills its height, centred, bars beside it.
void expect_covering(const platform::WindowHost& host)
{
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(x_geometry(host.sdl_window()), (XGeometry{display.x, display.y, display.w, display.h}));
    const auto shown = window_area(host.sdl_window(), display.w, display.h);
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
    const Screens screens;
    {
        SCOPED_TRACE("--fullscreen");
        platform::WindowHost host({.scale = 1, .fps = 0, .fullscreen = true});
        pass(host, screens);
        expect_covering(host);
        press(host, SDLK_F11);
        pass(host, screens);
        EXPECT_EQ(x_geometry(host.sdl_window()).width, width);
        EXPECT_EQ(difference(host, screens, 1), "") << "out of fullscreen";
    }
    SCOPED_TRACE("F11");
    platform::WindowHost host({.scale = 1, .fps = 0});
    pass(host, screens);
    const XGeometry windowed = x_geometry(host.sdl_window());
    ASSERT_EQ(windowed.width, width);
    press(host, SDLK_F11);
    pass(host, screens);
    expect_covering(host);
    press(host, SDLK_F11);
    pass(host, screens);
    EXPECT_EQ(x_geometry(host.sdl_window()), windowed);
    EXPECT_EQ(difference(host, screens, 1), "") << "back from fullscreen";
}

// Requests about a window that is no more (a drag source, a frame, our own window destroyed by
// another client) fail with X errors; each kind is told once and the game plays on.
TEST_F(VirtualDisplayTest, XErrorsAreToldOnceEachAndTheGamePlaysOn)
{
    const Screens screens;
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
    pass(host, screens);
    EXPECT_EQ(difference(host, screens, 1), "") << "after the errors";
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

    const auto shown = window_pixels(host.sdl_window(), 1);
    const auto expected = expected_pixels(top, bottom, 1);
    ASSERT_EQ(shown.size(), expected.size()) << "the window could not be read";
    const auto strip_end = shown.begin() + std::ptrdiff_t(width) * platform::notice_height;
    EXPECT_FALSE(std::equal(shown.begin(), strip_end, expected.begin())) << "the notice is drawn over the top";
    EXPECT_TRUE(std::equal(strip_end, shown.end(), expected.begin() + (strip_end - shown.begin())))
        << "and nowhere else";

    // Changed blocks while the notice shows: below it, the strip stays as it was; under it, the
    // strip is drawn again over the picture scaled anew, never blended twice.
    const std::vector<std::uint32_t> strip(shown.begin(), strip_end);
    const auto paint_top = [&](int first_row, int rows, std::uint32_t colour) {
        for (int y = first_row; y < first_row + rows; ++y)
            for (int x = 50; x < 90; ++x) top[std::size_t(y) * 400 + x] = colour;
    };
    for (const auto& [first_row, colour] : {std::pair{100, 0xFFEE00FFu}, {2, 0x00FF00FFu}, {2, 0x336699FFu}}) {
        paint_top(first_row, 10, colour);
        ASSERT_TRUE(host.keep_running());
        host.present(top_canvas, bottom_canvas);
    }
    const auto after_changes = window_pixels(host.sdl_window(), 1);
    ASSERT_EQ(after_changes.size(), shown.size());
    EXPECT_TRUE(std::equal(strip.begin(), strip.end(), after_changes.begin())) << "the notice's strip changed";
    EXPECT_EQ(after_changes[std::size_t(105) * width + 60], 0xFFEE00u) << "the block below the notice";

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
