// The window as a user starts it, on a virtual X server, driven by real X input events (xdotool):
// a click, keys, a drag. After each step the window's pixels (ImageMagick's import) must match,
// pixel for pixel at --scale 1, the headless program's frame for the same input written as a
// script. Skipped without Xvfb, xdotool or import.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "host/frame_dump.hpp"
#include "image/png_file.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::run_process;

std::optional<fs::path> on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return fs::path(folder) / program;
    return std::nullopt;
}

// One step of the session: what xdotool does in the window, the same as script lines, and
// the headless frame the window must show once the step has been taken in.
struct Step {
    const char* what;
    std::vector<std::vector<std::string>> xdotool;  // commands; {window} is the window's id
    std::string script;
};

// Window pixels of a bottom-screen point at --scale 1: the bottom screen is at (40, 240).
std::vector<std::string> move_to(int x, int y)
{
    return {"mousemove", "--window", "{window}", std::to_string(40 + x), std::to_string(240 + y)};
}

std::vector<Step> session()
{
    return {
        {"the menu at start-up", {}, "5*\n"},
        {"a click on cell 1 selects it", {move_to(173, 53), {"click", "1"}}, "2* 173,53\n3*\n"},
        {"A opens it", {{"key", "a"}}, "A\n4*\n"},
        {"the stylus down on column 2", {move_to(80, 120), {"mousedown", "1"}}, "5* 80,120\n"},
        {"dragged over column 9", {move_to(192, 100)}, "5* 192,100\n"},
        {"let go", {{"mouseup", "1"}}, "5*\n"},
        {"L held shows the solution", {{"keydown", "l"}}, "5* L\n"},
        {"L let go", {{"keyup", "l"}}, "5*\n"},
    };
}

int frames_in(const std::string& script)
{
    int frames = 0;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        frames += line.find('*') == std::string::npos ? 1 : std::stoi(line);
    return frames;
}

// Pixels where two images differ (every pixel when their sizes differ).
long differing_pixels(const platform::RgbaImage& a, const platform::RgbaImage& b)
{
    if (a.width != b.width || a.height != b.height) return static_cast<long>(a.width) * a.height + 1;
    long differing = 0;
    for (std::size_t at = 0; at < a.bytes.size(); at += 4)
        differing +=
            a.bytes[at] != b.bytes[at] || a.bytes[at + 1] != b.bytes[at + 1] || a.bytes[at + 2] != b.bytes[at + 2];
    return differing;
}

class WindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "import", "timeout"}) {
            if (!on_path(tool))
                GTEST_SKIP() << tool << " is not installed (Debian packages xvfb, xdotool, imagemagick)";
        }
        if (!display_.start()) GTEST_SKIP() << "Xvfb did not start";
        environment_ = {"DISPLAY=" + display_.name(), "SDL_VIDEODRIVER=x11",
                        "XDG_CONFIG_HOME=" + (place_ / "config").string(), "HOME=" + (place_ / "home").string(),
                        // SDL's video drivers keep memory to the end in sanitizer builds.
                        "ASAN_OPTIONS=detect_leaks=0"};
    }

    testing_support::ProcessEnd x_tool(std::vector<std::string> command)
    {
        command.insert(command.begin(), {"/usr/bin/env", "timeout", "30"});
        return run_process(command, environment_);
    }

    // What the window shows now, or an empty image when the screenshot failed.
    platform::RgbaImage screenshot(const std::string& window)
    {
        const auto file = place_ / "window.png";
        std::error_code ignored;
        fs::remove(file, ignored);
        if (x_tool({"import", "-window", window, "PNG24:" + file.string()}).exit_status != 0) return {};
        try {
            return platform::read_png(file);
        } catch (const platform::PngError&) {
            return {};
        }
    }

    VirtualDisplay display_;
    ScratchFolder place_;
    std::vector<std::string> environment_;
};

TEST_F(WindowEndToEnd, RealMouseAndKeyEventsDrawWhatTheSameScriptDrawsHeadless)
{
    constexpr const char* seed = "8675309";
    const auto steps = session();

    // The headless frames: the whole session as a script, each step's last frame dumped.
    std::ofstream script(place_ / "session.txt");
    script << "seed " << seed << '\n';
    std::ostringstream dump_list;
    int frame = 0;
    for (const auto& step : steps) {
        script << step.script;
        frame += frames_in(step.script);
        dump_list << (frame == frames_in(steps.front().script) ? "" : ",") << frame;
    }
    script.close();
    const auto headless = run_process({TESSERAVOLTIX_PROGRAM, "--headless", "--input",
                                       (place_ / "session.txt").string(), "--sdmc", (place_ / "card-headless").string(),
                                       "--dump", (place_ / "frames").string(), "--dump-frames", dump_list.str()});
    ASSERT_EQ(headless.exit_status, 0) << headless.err;

    // The window, as a user starts it who has played before (a settings.ini: no first start's
    // notice over the game for its seconds).
    fs::create_directories(place_ / "config" / "tesseravoltix");
    std::ofstream(place_ / "config" / "tesseravoltix" / "settings.ini");
    testing_support::ChildProcess game(
        {TESSERAVOLTIX_PROGRAM, "--sdmc", (place_ / "card-window").string(), "--seed", seed, "--scale", "1"},
        environment_);
    const auto found = x_tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^TESSERAVOLTIX$"});
    ASSERT_EQ(found.exit_status, 0) << "no window appeared: " << found.err;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    ASSERT_EQ(x_tool({"xdotool", "windowfocus", "--sync", window}).exit_status, 0);

    frame = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        for (auto command : step.xdotool) {
            for (auto& word : command)
                if (word == "{window}") word = window;
            command.insert(command.begin(), "xdotool");
            ASSERT_EQ(x_tool(command).exit_status, 0);
        }
        frame += frames_in(step.script);
        const auto expected = platform::read_png(place_ / "frames" / platform::dump_file_name(frame));
        // The window takes the events in at its next frames: look until it shows the step.
        const auto patience = testing_support::patience(20s);
        const auto give_up = std::chrono::steady_clock::now() + patience;
        long differing = differing_pixels(screenshot(window), expected);
        while (differing != 0 && std::chrono::steady_clock::now() < give_up) {
            ASSERT_TRUE(game.running()) << "the game ended";
            std::this_thread::sleep_for(50ms);
            differing = differing_pixels(screenshot(window), expected);
        }
        ASSERT_EQ(differing, 0) << "pixels that differ from headless frame " << frame << " after "
                                << testing_support::seconds_text(patience);
    }
}

}  // namespace
