// What the window shows, read back from the X server, while the window uploads only the rows
// that changed and presents nothing for an equal picture: after every present it must be the
// handheld picture. Skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "scratch_folder.hpp"
#include "system/sdmc.hpp"
#include "virtual_display.hpp"
#include "window/window_host.hpp"

extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int width = 400;
constexpr int height = 480;

// The window's pixels as 0xRRGGBB, read from the X server.
std::vector<std::uint32_t> window_pixels(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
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
        const auto shown = window_pixels(host.sdl_window());
        const auto expected = expected_pixels(top, bottom);
        ASSERT_EQ(shown.size(), expected.size()) << "the window could not be read";
        const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin());
        ASSERT_TRUE(differ.first == shown.end())
            << "pass " << pass << ", change " << change << ": pixel " << (differ.first - shown.begin()) % width << ","
            << (differ.first - shown.begin()) / width << " is " << std::hex << *differ.first << ", not "
            << *differ.second;
    }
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
