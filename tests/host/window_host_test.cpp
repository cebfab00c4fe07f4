// The window host on a virtual X server started for these tests; skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "3ds.h"
#include "host/window_host.hpp"

// In sanitizer builds: the GL driver and D-Bus that SDL loads keep memory to the end, which is
// not ours to find.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using platform::WindowHost;

constexpr const char* xvfb_program = "/usr/bin/Xvfb";

// One Xvfb for the whole suite, on a display number it picks itself.
class VirtualDisplay {
public:
    // Starts the server and blocks until it has written its display number to a pipe. Gives false
    // when the program is not executable, when the pipe or fork fails, or when the server ends
    // without writing a number.
    bool start()
    {
        if (access(xvfb_program, X_OK) != 0) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        server_ = fork();
        if (server_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with a test that crashes
            close(fds[0]);
            // The write end stays open across exec, so the server can be told its descriptor by
            // number.
            const std::string fd = std::to_string(fds[1]);
            // -noreset: the server would restart when a test's window closes, refusing the next test.
            execl(xvfb_program, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1600x24", "-nolisten", "tcp",
                  "-noreset", static_cast<char*>(nullptr));
            // Reached only when exec fails. Leaving with _exit skips the exit handlers copied from
            // the test process, and closes the pipe, so the parent reads end of file and an empty
            // number.
            _exit(127);
        }
        // The parent must drop its own write end before reading: while it is open, the loop below
        // would wait forever on a server that died.
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // On an empty number server_ keeps its pid, so stop() still ends and reaps the child.
        if (server_ < 0 || number.empty()) return false;
        // SDL reads both variables when its video part starts, so they must be set before a
        // WindowHost is made. A number of 99 gives ":99".
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        return true;
    }
    void stop()
    {
        // Without this guard kill(-1) would signal every process the user may signal, and kill(0)
        // the whole process group.
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

private:
    pid_t server_ = -1;
};

// One server serves the suite, while the pictures are made anew for each test. When the server did
// not start, SetUp skips the test before its body runs.
class WindowHostTest : public ::testing::Test {
protected:
    static inline VirtualDisplay display;
    static inline bool display_running = false;

    static void SetUpTestSuite() { display_running = display.start(); }
    static void TearDownTestSuite() { display.stop(); }

    void SetUp() override
    {
        if (!display_running) GTEST_SKIP() << "Xvfb (Debian package xvfb) is not installed or did not start";
    }

    // Pixels are red, green, blue and a low byte of FF: C0, 30, 20 here. The vectors come before
    // the canvases, which take pointers into them.
    std::vector<std::uint32_t> top_pixels = std::vector<std::uint32_t>(400 * 240, 0xC03020FF);
    std::vector<std::uint32_t> bottom_pixels = std::vector<std::uint32_t>(320 * 240, 0x2040C0FF);
    platform::Canvas top{top_pixels.data(), 400, 240};
    platform::Canvas bottom{bottom_pixels.data(), 320, 240};
};

// SDL copies the event into its queue, and the tests call keep_running() before they sample its
// effect. The coordinates are window pixels, scale included.
void push_button(const WindowHost& host, Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(host.sdl_window());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void push_motion(const WindowHost& host, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(host.sdl_window());
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

// No key-up follows, so the key counts as held until something else releases it.
void push_key(const WindowHost& host, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(host.sdl_window());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void push_window_event(const WindowHost& host, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(host.sdl_window());
    event.window.event = id;
    SDL_PushEvent(&event);
}

TEST_F(WindowHostTest, ShowsFramesUntilTheLimitAndClosesCleanly)
{
    {
        WindowHost host({.scale = 2, .fps = 0, .frame_limit = 3});
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(host.sdl_window(), &width, &height);
        // 400 x 2 wide, and two screens of 240 rows x 2 high.
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 960);
        EXPECT_STREQ(SDL_GetWindowTitle(host.sdl_window()), "TESSERAVOLTIX");
        int passes = 0;
        // The bound of 10 ends the loop even if the frame limit does not.
        while (host.keep_running() && passes < 10) {
            ++passes;
            host.present(top, bottom);
        }
        EXPECT_EQ(passes, 3);
        EXPECT_FALSE(host.keep_running());
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL stops with the host";
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheRun)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    host.present(top, bottom);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.keep_running());
    // The quit event was consumed by the call before, so this shows that the end is remembered.
    EXPECT_FALSE(host.keep_running());
}

TEST_F(WindowHostTest, StylusPointIsInBottomScreenPixelsWhateverTheScale)
{
    for (const int scale : {1, 3}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        WindowHost host({.scale = scale, .fps = 0});
        ASSERT_TRUE(host.keep_running());
        host.present(top, bottom);

        // The bottom screen starts at (40, 240). At scale 3 this is (151, 780): 151 / 3 - 40 gives
        // 10 and 780 / 3 - 240 gives 20. The added scale / 2 moves the press off the pixel's left
        // edge.
        push_button(host, SDL_MOUSEBUTTONDOWN, (40 + 10) * scale + scale / 2, (240 + 20) * scale);
        ASSERT_TRUE(host.keep_running());
        auto sample = host.sample_input();
        EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
        EXPECT_EQ(sample.touch_x, 10);
        EXPECT_EQ(sample.touch_y, 20);

        // Unscaled, x is 0 - 40, held at 0, and y is 479 - 240 = 239, the last row.
        push_motion(host, 0, 479 * scale);  // beside the bottom screen: held at its left edge
        ASSERT_TRUE(host.keep_running());
        sample = host.sample_input();
        EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
        EXPECT_EQ(sample.touch_x, 0);
        EXPECT_EQ(sample.touch_y, 239);

        // The release must come first, or the touch still held from the drag would hide what a
        // press on the top screen does.
        push_button(host, SDL_MOUSEBUTTONUP, 5, 5);
        push_button(host, SDL_MOUSEBUTTONDOWN, 100 * scale, 100 * scale);  // on the top screen
        ASSERT_TRUE(host.keep_running());
        EXPECT_EQ(host.sample_input().keys, 0u);
    }
}

TEST_F(WindowHostTest, MinimisedWindowSleepsUntilRestoredAndReleasesKeys)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_RETURN);
    ASSERT_TRUE(host.keep_running());
    // Proves the key is down beforehand; otherwise the last check would pass without any release.
    ASSERT_EQ(host.sample_input().keys, static_cast<u32>(KEY_START));

    std::atomic<bool> restored{false};
    push_window_event(host, SDL_WINDOWEVENT_MINIMIZED);
    // keep_running() blocks this thread while minimised, so another one must push the restore. It
    // sets the flag before the event, so a return caused by the event finds it true.
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        restored = true;
        push_window_event(host, SDL_WINDOWEVENT_RESTORED);
    });
    const bool running = host.keep_running();
    // Read before the join, after which it would be true in any case.
    const bool returned_after_restore = restored;
    waker.join();
    EXPECT_TRUE(running);
    EXPECT_TRUE(returned_after_restore) << "keep_running returned while the window was minimised";
    EXPECT_EQ(host.sample_input().keys, 0u) << "keys held when the window went away are up";
}

TEST_F(WindowHostTest, ScriptPlaysInsteadOfKeyboardAndMouse)
{
    const std::vector<platform::InputSample> script{{KEY_A, 0, 0}, {KEY_TOUCH, 300, 200}};
    WindowHost host({.fps = 0, .script_frames = script});
    push_key(host, SDLK_b);
    // Two script frames end the run at the third keep_running(). The bound of 5 stops a script
    // that does not end.
    std::vector<platform::InputSample> sampled;
    while (host.keep_running() && sampled.size() < 5) sampled.push_back(host.sample_input());
    EXPECT_EQ(sampled, script);
}

}  // namespace
