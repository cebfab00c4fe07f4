// The whole program under a virtual X server, played with real X input events (xdotool): a
// session recorded in the window replays headless to the same frames, and an F12 screenshot is
// the frame it was taken at. Skipped where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "3ds.h"
#include "child_process.hpp"
#include "host/frame_dump.hpp"
#include "host/input_script.hpp"
#include "image/png_file.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"

namespace {

constexpr const char* program = TESSERAVOLTIX_PROGRAM;
constexpr const char* xdotool_program = "/usr/bin/xdotool";
constexpr auto deadline = std::chrono::seconds(60);  // a safety net only: nothing is timed

// The exit status, or -1 when the program had to be killed at the deadline.
int wait_for(testing_support::ChildProcess& child)
{
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    while (child.running()) {
        if (std::chrono::steady_clock::now() > give_up) {
            child.kill(SIGKILL);
            child.wait();
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return child.wait().exit_status;
}

bool appears(const std::filesystem::path& file)
{
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// xdotool with these words as its arguments; true when it did all of it.
bool xdotool(const std::string& arguments)
{
    std::vector<std::string> command{xdotool_program};
    std::istringstream words(arguments);
    for (std::string word; words >> word;) command.push_back(word);
    return testing_support::run_process(command).exit_status == 0;
}

// The id of the first window titled TESSERAVOLTIX, once one shows (empty after 20 seconds).
std::string game_window()
{
    const auto found = testing_support::run_process(
        {"/usr/bin/timeout", "20", xdotool_program, "search", "--sync", "--name", "^TESSERAVOLTIX$"});
    return found.out.substr(0, found.out.find('\n'));
}

std::string text_of(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> frame_names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return {names.begin(), names.end()};
}

class WindowSessionTest : public VirtualDisplayTest {
protected:
    void SetUp() override
    {
        VirtualDisplayTest::SetUp();
        if (IsSkipped()) return;
        if (access(xdotool_program, X_OK) != 0) GTEST_SKIP() << "xdotool (Debian package xdotool) is not installed";
        setenv("XDG_PICTURES_DIR", (scratch.path() / "pictures").c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver SDL loads keeps memory to the end
    }

    ScratchFolder scratch;
};

// Bottom-screen pixel (x, y) in the window at scale 1, stacked: the screen is at (40, 240).
std::string on_bottom_screen(int x, int y) { return std::to_string(40 + x) + " " + std::to_string(240 + y); }

TEST_F(WindowSessionTest, ALiveSessionReplaysHeadlessToTheSameFramesAndF12ShowsOneOfThem)
{
    const auto folder = scratch.path();
    const auto recording = folder / "session.txt";
    std::filesystem::create_directories(folder / "live-card");
    testing_support::ChildProcess live({program, "--scale", "1", "--sdmc", (folder / "live-card").string(),
                                        "--config-dir", (folder / "config").string(), "--record", recording.string(),
                                        "--dump-window", (folder / "live").string()});
    ASSERT_TRUE(appears(folder / "live" / "frame-000002.png")) << live.err_so_far();
    const std::string window = game_window();
    ASSERT_FALSE(window.empty()) << "the window did not show";

    // Open the first picture (already selected), then drag its third column to the right.
    const std::string move = "mousemove --window " + window + " ";
    EXPECT_TRUE(xdotool(move + on_bottom_screen(100, 50) + " sleep 0.3 click 1 sleep 0.5"));
    EXPECT_TRUE(xdotool(move + on_bottom_screen(40 + 16 * 2 + 8, 100) + " sleep 0.2 mousedown 1 sleep 0.2"));
    for (const int x : {100, 130, 160, 190, 220}) {
        EXPECT_TRUE(xdotool(move + on_bottom_screen(x, 104) + " sleep 0.1"));
    }
    EXPECT_TRUE(xdotool("mouseup 1 sleep 0.3 key F12 sleep 0.3 key Escape Escape"));
    ASSERT_EQ(wait_for(live), 0) << live.err_so_far();

    // The recording: the clock's seed and a real drag.
    const auto script = platform::read_input_script(recording);
    ASSERT_TRUE(script.seed.has_value()) << "a session without --seed keeps the clock it started with";
    std::set<int> touched_columns;
    for (const auto& [frame, count] : script.frames.runs()) {
        if (frame.keys & KEY_TOUCH) touched_columns.insert(frame.touch_x);
    }
    EXPECT_GE(touched_columns.size(), 3u) << text_of(recording);
    // The first Escape only asked: SELECT reached the game once, in the last pass.
    const auto& runs = script.frames.runs();
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const bool last = run + 1 == runs.size();
        EXPECT_EQ((runs[run].frame.keys & KEY_SELECT) != 0, last) << "run " << run << "\n" << text_of(recording);
    }
    EXPECT_EQ(runs.back().count, 1u) << "SELECT for one pass";

    // Played again without a window, on a fresh SD card like the live one.
    std::filesystem::create_directories(folder / "replay-card");
    const auto replay =
        testing_support::run_process({program, "--headless", "--input", recording.string(), "--sdmc",
                                      (folder / "replay-card").string(), "--dump", (folder / "replay").string()});
    ASSERT_EQ(replay.exit_status, 0) << replay.err;

    const auto live_frames = frame_names(folder / "live");
    ASSERT_EQ(live_frames, frame_names(folder / "replay"));
    ASSERT_GT(live_frames.size(), 10u);
    int differing = 0;
    for (const auto& name : live_frames) {
        if (platform::read_png(folder / "live" / name).bytes != platform::read_png(folder / "replay" / name).bytes) {
            ADD_FAILURE() << name << " differs between the live run and the replay";
            if (++differing == 3) break;
        }
    }
    EXPECT_NE(platform::read_png(folder / "live" / live_frames.front()).bytes,
              platform::read_png(folder / "live" / live_frames.back()).bytes)
        << "the session changed nothing on the screens";

    // The screenshot: where its line says, 400 x 480, the replay's frame of that pass.
    const std::string err = live.err_so_far();
    const std::string lead = "screenshot of frame ";
    const auto at = err.find(lead);
    ASSERT_NE(at, std::string::npos) << err;
    const auto colon = err.find(": ", at);
    const auto end = err.find('\n', colon);
    const std::uint64_t frame = std::stoull(err.substr(at + lead.size(), colon - at - lead.size()));
    const std::filesystem::path shot = err.substr(colon + 2, end - colon - 2);
    EXPECT_EQ(shot.parent_path(), folder / "pictures" / "tesseravoltix");
    const auto image = platform::read_png(shot);
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 480);
    const std::string name = platform::dump_file_name(frame);
    EXPECT_EQ(image.bytes, platform::read_png(folder / "replay" / name).bytes) << "the screenshot is not " << name;
}

}  // namespace
