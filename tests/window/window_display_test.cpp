// The real program's window on a common laptop display, 1366 x 768, on a bare X server and under
// a window manager (openbox), played with real X key events (xdotool): Escape asks before it
// quits. Skipped without Xvfb, xdotool or (for its half) openbox.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "host/frame_dump.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"

namespace {

constexpr const char* program = TESSERAVOLTIX_PROGRAM;
constexpr const char* xdotool_program = "/usr/bin/xdotool";
constexpr const char* openbox_program = "/usr/bin/openbox";
constexpr auto deadline = std::chrono::seconds(60);  // a safety net only: nothing is timed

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

INSTANTIATE_TEST_SUITE_P(Managers, LaptopDisplayTest, ::testing::Values(Manager::none, Manager::openbox), manager_name);

}  // namespace
