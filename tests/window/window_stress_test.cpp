// The real program's window shaken from outside, as a desktop and its player would: over a
// hundred resizes to random sizes, moves, the window unmapped and mapped again, fullscreen (F11)
// and layouts (F10) switched among them, all sent by xdotool to a virtual X server, with no
// window manager and under openbox. Afterwards the game still runs, and its window, brought back
// to twice the handheld's size, shows exactly the frame the headless program draws for the same
// moment, each pixel doubled. Skipped without Xvfb, xdotool or ImageMagick's import (and the
// openbox case without openbox).
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "image/png_file.hpp"
#include "patience.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

constexpr const char* program = TESSERAVOLTIX_PROGRAM;
constexpr const char* xdotool_program = "/usr/bin/xdotool";
constexpr const char* import_program = "/usr/bin/import";
constexpr const char* openbox_program = "/usr/bin/openbox";
// A safety net only: nothing is timed. Stretched on a small or busy machine (patience.hpp).
const auto deadline = testing_support::patience(20s);

// xdotool with these words; empty when it did all of it, else what it said.
std::string xdotool(const std::vector<std::string>& words)
{
    std::vector<std::string> command{xdotool_program};
    command.insert(command.end(), words.begin(), words.end());
    const auto end = testing_support::run_process(command);
    return end.exit_status == 0 ? "" : "xdotool failed: " + end.err;
}

// Some window manager has announced itself on the root window.
bool window_manager_running()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                       &left, &value);
    if (value != nullptr) XFree(value);
    XCloseDisplay(display);
    return type == XA_WINDOW && items == 1;
}

template <typename Condition>
bool becomes_true(Condition condition)
{
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The id of the window titled TESSERAVOLTIX, once it is mapped (empty after the deadline). A search
// is asked again when it gives up early, as it does on an X error from a window that went while
// it looked (a window manager starting makes and drops windows of its own).
std::string game_window()
{
    const auto seconds = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(deadline).count());
    std::string id;
    becomes_true([&] {
        const auto found = testing_support::run_process({"/usr/bin/timeout", seconds, xdotool_program, "search",
                                                         "--sync", "--onlyvisible", "--name", "^TESSERAVOLTIX$"});
        id = found.out.substr(0, found.out.find('\n'));
        return !id.empty();
    });
    return id;
}

// The shaking, as one xdotool command line: resizes most of the time, now and then a move, an
// unmap and map, F11 or F10 (the window focused first); F11 an even number of times and F10 a multiple of three, so that
// the window ends windowed, stacked.
std::vector<std::string> shaking(const std::string& window, std::mt19937& random)
{
    std::vector<std::string> words;
    const auto add = [&](std::initializer_list<std::string> more) { words.insert(words.end(), more); };
    const auto any = [&](int low, int high) { return std::to_string(low + int(random() % unsigned(high - low + 1))); };
    int fullscreen_keys = 0;
    int layout_keys = 0;
    for (int step = 0; step < 160; ++step) {
        const unsigned kind = random() % 20;
        if (kind < 14) {
            add({"windowsize", window, any(60, 1500), any(60, 1500)});
        } else if (kind == 14) {
            add({"windowmove", window, any(0, 800), any(0, 800)});
        } else if (kind == 15) {
            add({"windowunmap", "--sync", window, "windowmap", "--sync", window});
        } else if (kind < 18) {
            add({"windowfocus", window, "key", "F11"});
            ++fullscreen_keys;
        } else {
            add({"windowfocus", window, "key", "F10"});
            ++layout_keys;
        }
        add({"sleep", "0.01"});
    }
    for (; fullscreen_keys % 2 != 0; ++fullscreen_keys) add({"windowfocus", window, "key", "F11"});
    for (; layout_keys % 3 != 0; ++layout_keys) add({"windowfocus", window, "key", "F10"});
    return words;
}

struct Case {
    const char* name;
    bool window_manager;
};

class WindowStressTest : public VirtualDisplayTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        VirtualDisplayTest::SetUp();
        if (IsSkipped()) return;
        for (const auto& [tool, package] : {std::pair{xdotool_program, "xdotool"}, {import_program, "imagemagick"}}) {
            if (access(tool, X_OK) != 0)
                GTEST_SKIP() << tool << " is missing: sudo apt-get install " << package << " (or make test)";
        }
        if (GetParam().window_manager && access(openbox_program, X_OK) != 0)
            GTEST_SKIP() << "openbox is missing: sudo apt-get install openbox (or make test)";
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver SDL loads keeps memory to the end
    }

    ScratchFolder scratch;
};

TEST_P(WindowStressTest, AfterResizesFullscreenAndLayoutsTheGameRunsAndShowsTheRightPicture)
{
    std::optional<ChildProcess> manager;
    if (GetParam().window_manager) {
        // A window shown while the window manager is still starting may never be mapped (its
        // announcement on the root window comes before that), so the game starts only once
        // openbox has run its start-up command.
        const auto started = scratch.path() / "openbox-started";
        manager.emplace(std::vector<std::string>{openbox_program, "--startup", "touch " + started.string()});
        ASSERT_TRUE(becomes_true([&] { return std::filesystem::exists(started); })) << "openbox did not start";
        ASSERT_TRUE(window_manager_running()) << "openbox started but does not say so on the root window";
    } else {
        ASSERT_FALSE(window_manager_running()) << "another window manager runs on the test's display";
    }
    const auto folder = scratch.path();
    std::filesystem::create_directories(folder / "card");
    // A player who has played before: no first start's notice over the picture for its seconds.
    std::filesystem::create_directories(folder / "config");
    std::ofstream(folder / "config" / "settings.ini");
    ChildProcess game({program, "--scale", "1", "--seed", "1", "--sdmc", (folder / "card").string(), "--config-dir",
                       (folder / "config").string()});
    const std::string window = game_window();
    ASSERT_FALSE(window.empty()) << "the window did not show within " << testing_support::seconds_text(deadline) << "\n"
                                 << game.err_so_far();

    std::mt19937 random(16);
    ASSERT_EQ(xdotool(shaking(window, random)), "") << game.err_so_far();
    ASSERT_TRUE(game.running()) << game.err_so_far();

    // Twice the handheld's size: whole steps, so each frame pixel is a 2 x 2 block, in the display's
    // top-left corner, so that none of it is off the display (a layout change keeps the window's
    // centre, so the shaking may leave it far right). The game may still be taking the last F10
    // and F11 keys, which place and size the window themselves, so both are asked for again each
    // time the window is found otherwise.
    const auto size_the_window = [&] {
        return xdotool({"windowmove", window, "0", "0", "windowsize", window, "800", "960"});
    };
    ASSERT_EQ(size_the_window(), "");
    std::filesystem::create_directories(folder / "reference-card");
    const auto reference = testing_support::run_process({program, "--headless", "--frames", "2", "--seed", "1",
                                                         "--sdmc", (folder / "reference-card").string(), "--dump",
                                                         (folder / "reference").string(), "--dump-frames", "2"});
    ASSERT_EQ(reference.exit_status, 0) << reference.err;
    const auto frame = platform::read_png(folder / "reference" / "frame-000002.png");
    ASSERT_EQ(frame.width, 400);

    // What the window shows, until it is the frame (the window may take a pass to redraw).
    std::string last_difference;
    const auto shows_the_frame = [&] {
        const auto shot = folder / "window.png";
        if (testing_support::run_process({import_program, "-window", window, shot.string()}).exit_status != 0) {
            last_difference = "import could not read the window";
            return false;
        }
        const auto shown = platform::read_png(shot);
        if (shown.width != 800 || shown.height != 960) {
            last_difference = "the window is " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
            last_difference += size_the_window();
            return false;
        }
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 800; ++x) {
                for (int channel = 0; channel < 3; ++channel) {
                    const auto got = shown.bytes[(std::size_t(y) * 800 + x) * 4 + channel];
                    const auto want = frame.bytes[(std::size_t(y / 2) * 400 + x / 2) * 4 + channel];
                    if (got == want) continue;
                    last_difference = "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
                    return false;
                }
            }
        }
        return true;
    };
    // Where X has the window, beside what the game said: a window partly off the display shows less.
    EXPECT_TRUE(becomes_true(shows_the_frame))
        << last_difference << "\n"
        << testing_support::run_process({xdotool_program, "getwindowgeometry", window}).out << game.err_so_far();

    ASSERT_TRUE(game.running()) << game.err_so_far();
    ASSERT_EQ(xdotool({"windowfocus", window, "key", "Escape", "Escape"}), "");
    ASSERT_TRUE(becomes_true([&] { return !game.running(); }))
        << "Escape, asked to quit, and Escape did not end the game";
    const auto end = game.wait();
    EXPECT_EQ(end.exit_status, 0) << end.err;
    EXPECT_EQ(end.err.find("X Error of failed request"), std::string::npos) << end.err;
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowStressTest,
                         testing::Values(Case{"NoWindowManager", false}, Case{"Openbox", true}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
