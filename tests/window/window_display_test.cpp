// The window on a common laptop display, 1366 x 768, on a bare X server and under a window
// manager (openbox): the first window and each layout fill the display, a layout change keeps the
// window's centre, a maximised window stays maximised; and the real program, played with real X
// key events (xdotool), asks before Escape quits. Skipped without Xvfb, xdotool or (for its half)
// openbox.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "host/frame_dump.hpp"
#include "scratch_folder.hpp"
#include "sdl_events.hpp"
#include "virtual_display.hpp"
#include "window/core/settings_file.hpp"
#include "window/window_frame.hpp"
#include "window/window_host.hpp"
#include "window_on_screen.hpp"

// In sanitizer builds: the GL driver and D-Bus that SDL loads keep memory to the end.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr const char* program = TESSERAVOLTIX_PROGRAM;
constexpr const char* xdotool_program = "/usr/bin/xdotool";
constexpr const char* openbox_program = "/usr/bin/openbox";
constexpr auto deadline = std::chrono::seconds(30);  // a safety net only: nothing is timed

template <typename Condition>
bool becomes_true(Condition condition)
{
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

enum class Manager { none, openbox };

// One X server of 1366 x 768, with openbox running on it or not.
class LaptopDisplay {
public:
    explicit LaptopDisplay(Manager manager)
    {
        if (!display_.start("1366x768x24")) return;
        if (manager == Manager::none) {
            ready_ = true;
            return;
        }
        if (access(openbox_program, X_OK) != 0) return;
        // A window shown before the window manager runs may never be mapped.
        const auto running = folder_.path() / "running";
        manager_ = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{openbox_program, "--startup", "touch " + running.string()},
            std::vector<std::string>{"DISPLAY=" + display_.name()});
        ready_ = becomes_true([&] { return std::filesystem::exists(running); });
    }
    bool ready() const { return ready_; }
    const std::string& name() const { return display_.name(); }

private:
    VirtualDisplay display_;
    ScratchFolder folder_;
    std::unique_ptr<testing_support::ChildProcess> manager_;
    bool ready_ = false;
};

std::string manager_name(const ::testing::TestParamInfo<Manager>& info)
{
    return info.param == Manager::none ? "NoWindowManager" : "Openbox";
}

class LaptopDisplayTest : public ::testing::TestWithParam<Manager> {
protected:
    static void SetUpTestSuite()
    {
        bare_ = std::make_unique<LaptopDisplay>(Manager::none);
        managed_ = std::make_unique<LaptopDisplay>(Manager::openbox);
    }
    static void TearDownTestSuite()
    {
        managed_.reset();
        bare_.reset();
    }
    void SetUp() override
    {
        const LaptopDisplay& display = GetParam() == Manager::none ? *bare_ : *managed_;
        if (!display.ready()) GTEST_SKIP() << "Xvfb or openbox is not installed or did not start (xvfb, openbox)";
        if (access(xdotool_program, X_OK) != 0) GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver SDL loads keeps memory to the end
    }

    // The program in a window on the display, each frame dumped into `frames`; returns once it
    // shows its second frame, with the window's id in `window`.
    std::unique_ptr<testing_support::ChildProcess> start_game()
    {
        std::filesystem::create_directories(scratch.path() / "card");
        auto game = std::make_unique<testing_support::ChildProcess>(
            std::vector<std::string>{program, "--sdmc", (scratch.path() / "card").string(), "--config-dir",
                                     (scratch.path() / "config").string(), "--dump-window", frames().string()});
        EXPECT_TRUE(becomes_true([&] { return std::filesystem::exists(frame(2)); })) << game->err_so_far();
        const auto found = testing_support::run_process({"/usr/bin/timeout", "20", xdotool_program, "search", "--sync",
                                                         "--onlyvisible", "--name", "^TESSERAVOLTIX$"});
        window = found.out.substr(0, found.out.find('\n'));
        EXPECT_FALSE(window.empty()) << "the window did not show";
        EXPECT_TRUE(xdotool("windowfocus --sync " + window));
        return game;
    }

    std::filesystem::path frames() const { return scratch.path() / "frames"; }
    std::filesystem::path frame(std::uint64_t pass) const { return frames() / platform::dump_file_name(pass); }
    // The number of the last frame dumped so far.
    std::uint64_t frames_so_far() const
    {
        std::uint64_t count = 0;
        while (std::filesystem::exists(frame(count + 1))) ++count;
        return count;
    }

    // xdotool with these words as its arguments; true when it did all of it.
    static bool xdotool(const std::string& arguments)
    {
        std::vector<std::string> command{xdotool_program};
        std::istringstream words(arguments);
        for (std::string word; words >> word;) command.push_back(word);
        return testing_support::run_process(command).exit_status == 0;
    }

    // The exit status once the game ends (-1 when it had to be killed at the deadline).
    static int exit_status(testing_support::ChildProcess& game)
    {
        if (!becomes_true([&] { return !game.running(); })) game.kill(SIGKILL);
        return game.wait().exit_status;
    }

    ScratchFolder scratch;
    std::string window;

private:
    static inline std::unique_ptr<LaptopDisplay> bare_;
    static inline std::unique_ptr<LaptopDisplay> managed_;
};

TEST_P(LaptopDisplayTest, EscapeAsksAnotherKeyPlaysOnAndEscapeTwiceQuitsWithStatusZero)
{
    auto game = start_game();
    ASSERT_TRUE(xdotool("key Escape q"));
    // Had Escape quit, no frame would come after these.
    const std::uint64_t passes = frames_so_far();
    EXPECT_TRUE(becomes_true([&] { return std::filesystem::exists(frame(passes + 10)); }))
        << "the game did not play on: " << game->err_so_far();
    ASSERT_TRUE(game->running());

    ASSERT_TRUE(xdotool("key Escape Escape"));
    EXPECT_EQ(exit_status(*game), 0) << game->err_so_far();
}

TEST_P(LaptopDisplayTest, BackspaceThenEnterQuitsWithStatusZero)
{
    auto game = start_game();
    ASSERT_TRUE(xdotool("key BackSpace Return"));
    EXPECT_EQ(exit_status(*game), 0) << game->err_so_far();
}

using platform::PixelRect;
using platform::WindowHost;

std::string text_of(const PixelRect& rect)
{
    return std::to_string(rect.width) + " x " + std::to_string(rect.height) + " at " + std::to_string(rect.x) + ", " +
           std::to_string(rect.y);
}

// Passes until `condition` holds, as the window manager's answers come in; false at the deadline.
template <typename Condition>
bool passes_until(WindowHost& host, Condition condition)
{
    return becomes_true([&] { return host.keep_running() && condition(); });
}

// The largest window of the layout the view shows whose frame fits the display: where it is and
// how large, once the window manager has placed it.
bool fills_the_display(const WindowHost& host)
{
    const PixelRect frame = frame_of(host);
    const auto size =
        platform::fitting_size(host.view().layout(), usable_area(), platform::borders_of(host.sdl_window()));
    const PixelRect inside_now = platform::window_rect(host.sdl_window());
    return inside(frame, usable_area()) && inside_now.width == size.width && inside_now.height == size.height;
}

bool centred_at(const PixelRect& frame, int x, int y)
{
    return std::abs(frame.x + frame.width / 2 - x) <= 1 && std::abs(frame.y + frame.height / 2 - y) <= 1;
}

TEST_P(LaptopDisplayTest, TheFirstWindowAndEachLayoutFillTheDisplayAroundTheSameCentre)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(passes_until(host, [&] { return fills_the_display(host); })) << text_of(frame_of(host));
    if (GetParam() == Manager::openbox) {
        EXPECT_GT(platform::borders_of(host.sdl_window()).top, 0) << "a title bar";
    }
    const PixelRect first = platform::window_rect(host.sdl_window());
    EXPECT_GE(first.width, 600) << "stacked at about 1.5x";
    EXPECT_GE(first.height, 720) << "stacked at about 1.5x";
    const PixelRect usable = usable_area();
    const int centre_x = usable.x + usable.width / 2;
    const int centre_y = usable.y + usable.height / 2;
    EXPECT_TRUE(centred_at(frame_of(host), centre_x, centre_y)) << text_of(frame_of(host));

    for (const auto kind :
         {platform::LayoutKind::side_by_side, platform::LayoutKind::bottom_only, platform::LayoutKind::stacked}) {
        SCOPED_TRACE(std::string(platform::layout_name(kind)));
        press(host, SDLK_F10);
        EXPECT_TRUE(passes_until(host, [&] {
            return host.view().layout().kind == kind && fills_the_display(host) &&
                   centred_at(frame_of(host), centre_x, centre_y);
        })) << text_of(frame_of(host));
        if (kind == platform::LayoutKind::bottom_only) {
            EXPECT_GE(platform::window_rect(host.sdl_window()).height, 700) << "the touch screen alone at about 3x";
        }
    }
}

TEST_P(LaptopDisplayTest, ALayoutChangeKeepsTheCentreClampedOnTheDisplay)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(passes_until(host, [&] { return fills_the_display(host); }));
    press(host, SDLK_F10);
    press(host, SDLK_F10);  // the touch screen alone, a window narrower than the display
    ASSERT_TRUE(passes_until(host, [&] {
        return host.view().layout().kind == platform::LayoutKind::bottom_only && fills_the_display(host);
    }));
    const PixelRect usable = usable_area();
    const platform::WindowBorders borders = platform::borders_of(host.sdl_window());
    SDL_SetWindowPosition(host.sdl_window(), usable.x + borders.left + 10, usable.y + borders.top);  // left
    ASSERT_TRUE(passes_until(host, [&] { return frame_of(host).x == usable.x + 10; })) << text_of(frame_of(host));
    const PixelRect left = frame_of(host);

    press(host, SDLK_F10);  // stacked: narrower, so its centre stays where it was
    EXPECT_TRUE(passes_until(host, [&] {
        return host.view().layout().kind == platform::LayoutKind::stacked && fills_the_display(host) &&
               centred_at(frame_of(host), left.x + left.width / 2, usable.y + usable.height / 2);
    })) << text_of(frame_of(host));
    press(host, SDLK_F10);  // side by side: the whole width, pushed in from the left edge
    EXPECT_TRUE(passes_until(host, [&] {
        return host.view().layout().kind == platform::LayoutKind::side_by_side && fills_the_display(host);
    })) << text_of(frame_of(host));
}

// Only a window manager maximises.
class ManagedLaptopDisplayTest : public LaptopDisplayTest {};

TEST_P(ManagedLaptopDisplayTest, AMaximisedWindowComesBackMaximisedAfterFullscreenAndAtTheNextStart)
{
    const auto maximised = [](const WindowHost& host) {
        return (SDL_GetWindowFlags(host.sdl_window()) & SDL_WINDOW_MAXIMIZED) != 0;
    };
    platform::WindowSettings settings{.fps = 0};
    settings.keep_settings = true;
    settings.config_folder = scratch.path() / "config";
    std::ostringstream messages;
    settings.messages = &messages;
    {
        WindowHost host(settings);
        ASSERT_TRUE(passes_until(host, [&] { return fills_the_display(host); }));
        SDL_MaximizeWindow(host.sdl_window());
        ASSERT_TRUE(passes_until(host, [&] { return maximised(host); }));
        press(host, SDLK_F11);
        ASSERT_TRUE(passes_until(host, [&] { return host.view().fullscreen(); }));
        press(host, SDLK_F11);
        EXPECT_TRUE(passes_until(host, [&] { return !host.view().fullscreen() && maximised(host); }))
            << "F11 twice: " << text_of(platform::window_rect(host.sdl_window()));
    }
    const auto kept = platform::load_settings(*settings.config_folder, messages).reading.settings;
    EXPECT_TRUE(kept.maximised) << messages.str();
    {
        WindowHost host(settings);
        EXPECT_TRUE(passes_until(host, [&] { return maximised(host); })) << "the next start";
        SDL_RestoreWindow(host.sdl_window());
        ASSERT_TRUE(passes_until(host, [&] { return !maximised(host); }));
    }
    EXPECT_FALSE(platform::load_settings(*settings.config_folder, messages).reading.settings.maximised)
        << "restored, it is kept so";
}

INSTANTIATE_TEST_SUITE_P(Managers, LaptopDisplayTest, ::testing::Values(Manager::none, Manager::openbox), manager_name);
INSTANTIATE_TEST_SUITE_P(Managers, ManagedLaptopDisplayTest, ::testing::Values(Manager::openbox), manager_name);

}  // namespace
