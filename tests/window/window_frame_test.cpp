// The window under a window manager (openbox) on a 1280 x 975 virtual display, where 2x stacked
// would fit but for the title bar: its title bar and borders count when it is sized and placed,
// at the start and after F10, and a kept place opens where it was, frame and all. Skipped
// without Xvfb or openbox.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.hpp"
#include "scratch_folder.hpp"
#include "sdl_events.hpp"
#include "virtual_display.hpp"
#include "window/core/settings_file.hpp"
#include "window/window_frame.hpp"
#include "window/window_host.hpp"
#include "window_on_screen.hpp"

extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using platform::PixelRect;
using platform::WindowHost;

constexpr const char* window_manager = "/usr/bin/openbox";

class WindowManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!display_.start("1280x975x24") || access(window_manager, X_OK) != 0) return;
        // A window shown while the window manager is still starting may never be mapped (SDL
        // then waits for ever), so nothing is shown before it says it runs.
        ready_folder_ = std::make_unique<ScratchFolder>();
        const auto running = ready_folder_->path() / "running";
        manager_ = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{window_manager, "--startup", "touch " + running.string()},
            std::vector<std::string>{"DISPLAY=" + display_.name()});
        const auto give_up = std::chrono::steady_clock::now() + testing_support::patience(std::chrono::seconds(10));
        while (!std::filesystem::exists(running) && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ready_ = std::filesystem::exists(running);
    }
    static void TearDownTestSuite()
    {
        manager_.reset();
        display_.stop();
        ready_folder_.reset();
    }
    void SetUp() override
    {
        if (!ready_) {
            GTEST_SKIP() << "Xvfb or openbox is not installed or did not start (Debian packages xvfb and openbox)";
        }
    }

    ScratchFolder config;
    std::ostringstream messages;

private:
    static inline VirtualDisplay display_;
    static inline std::unique_ptr<ScratchFolder> ready_folder_;
    static inline std::unique_ptr<testing_support::ChildProcess> manager_;
    static inline bool ready_ = false;
};

// The window manager has framed the window: it has a title bar. The window shown was mapped
// before its host was made (settled_borders), so the manager's first moves are queued by then
// and the first pass takes them.
bool framed(const WindowHost& host) { return platform::borders_of(host.sdl_window()).top > 0; }

std::string placed(const WindowHost& host)
{
    const PixelRect frame = frame_of(host);
    return std::to_string(frame.x) + "," + std::to_string(frame.y) + " " + std::to_string(frame.width) + "x" +
           std::to_string(frame.height);
}

TEST_F(WindowManagerTest, TheWholeWindowTitleBarIncludedIsOnTheScreenInEveryLayout)
{
    for (const auto kind :
         {platform::LayoutKind::stacked, platform::LayoutKind::side_by_side, platform::LayoutKind::bottom_only}) {
        SCOPED_TRACE(std::string(platform::layout_name(kind)));
        platform::WindowSettings settings{.fps = 0};
        settings.layout.kind = kind;
        WindowHost host(settings);
        const PixelRect usable = usable_area();
        // The largest window of the layout that fits, title bar and all, on the screen.
        const auto fitted = [&] {
            const platform::WindowBorders borders = platform::borders_of(host.sdl_window());
            const platform::PixelSize largest = platform::fitting_size(host.view().layout(), usable, borders);
            return framed(host) && inside(frame_of(host), usable) &&
                   platform::window_rect(host.sdl_window()).width == largest.width;
        };
        EXPECT_TRUE(run_until(host, fitted)) << "framed and fitted: " << placed(host);
        const platform::WindowBorders borders = platform::borders_of(host.sdl_window());
        EXPECT_GT(borders.top, 0) << "openbox gives a title bar";
        const PixelRect frame = frame_of(host);
        EXPECT_TRUE(inside(frame, usable)) << placed(host);
        const platform::PixelSize largest = platform::fitting_size(settings.layout, usable, borders);
        EXPECT_EQ(platform::window_rect(host.sdl_window()).width, largest.width) << "the largest that fits";

        press(host, SDLK_F10);  // the next layout, fitted again
        EXPECT_TRUE(run_until(host, [&] { return host.view().layout().kind != kind && fitted(); }))
            << "the next layout fitted: " << placed(host);
        const PixelRect next = frame_of(host);
        EXPECT_TRUE(inside(next, usable)) << placed(host);
    }
}

TEST_F(WindowManagerTest, AKeptPlaceOpensWhereItWasAndAnUnchangedRunWritesNothing)
{
    platform::WindowSettings settings{.fps = 0};
    settings.keep_settings = true;
    settings.config_folder = config.path();
    settings.messages = &messages;
    {
        WindowHost host(settings);
        EXPECT_TRUE(run_until(host, [&] { return framed(host); })) << "framed: " << placed(host);
        host.finish();
    }
    EXPECT_FALSE(std::filesystem::exists(config / "settings.ini"))
        << "the window manager's own moves are not the player's";

    config.write("settings.ini", "position = 100, 30\nsize = 500, 600\n");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        WindowHost host(settings);
        EXPECT_TRUE(run_until(host,
                              [&] {
                                  return framed(host) && frame_of(host).x == 100 && frame_of(host).y == 30 &&
                                         platform::window_rect(host.sdl_window()).width == 500;
                              }))
            << "where it was kept: " << placed(host);
        EXPECT_EQ(frame_of(host).x, 100);
        EXPECT_EQ(frame_of(host).y, 30) << "the frame, not the inside, is where it was";
        EXPECT_EQ(platform::window_rect(host.sdl_window()).width, 500);
        host.finish();
        EXPECT_EQ(config.read("settings.ini"), "position = 100, 30\nsize = 500, 600\n") << "no creeping";
    }
}

}  // namespace
