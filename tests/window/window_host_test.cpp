// The window host on a virtual X server started for these tests; skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "3ds.h"
#include "host/input_script.hpp"
#include "scratch_folder.hpp"
#include "sdl_events.hpp"
#include "virtual_display.hpp"
#include "window/window_host.hpp"

// In sanitizer builds: the GL driver and D-Bus that SDL loads keep memory to the end, which is
// not ours to find.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using platform::WindowHost;

// The canvases hold raw pointers into the two vectors, so the vectors are declared first and must
// not be resized. A test may still overwrite single pixels before it calls present(). Pixels are
// 0xRRGGBBAA, so the top screen is a reddish 0xC0, 0x30, 0x20 and opaque.
class WindowHostTest : public VirtualDisplayTest {
protected:
    std::vector<std::uint32_t> top_pixels = std::vector<std::uint32_t>(400 * 240, 0xC03020FF);
    std::vector<std::uint32_t> bottom_pixels = std::vector<std::uint32_t>(320 * 240, 0x2040C0FF);
    platform::Canvas top{top_pixels.data(), 400, 240};
    platform::Canvas bottom{bottom_pixels.data(), 320, 240};
};

// The push helpers below put this id into their events, so that each event names the window of the
// host under test.
Uint32 window_of(const WindowHost& host) { return SDL_GetWindowID(host.sdl_window()); }

// SDL copies the event into its queue, so the parameter may die on return. The queue may also be
// filled from another thread, which the tests with a waker thread rely on. Nothing is handled
// until the host's next keep_running().
void push(SDL_Event event) { SDL_PushEvent(&event); }

// Any type other than SDL_MOUSEBUTTONDOWN is sent as a release. The position is in window
// coordinates, so callers multiply by the scale themselves.
void push_button(const WindowHost& host, Uint32 type, int x, int y)
{
    push(button_event(x, y, type == SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, window_of(host)));
}

// The motion carries the left button's mask, so it reads as a drag and not as a bare move.
void push_motion(const WindowHost& host, int x, int y) { push(motion_event(x, y, SDL_BUTTON_LMASK, window_of(host))); }

// One call is one edge: no release follows by itself. The tests here push presses without
// releases, so where a later sample shows no keys, it is the host that let go of them.
void push_key(const WindowHost& host, SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool down = true)
{
    push(key_event(key, down, modifiers, window_of(host)));
}

void push_window_event(const WindowHost& host, SDL_WindowEventID id) { push(window_event(id, window_of(host))); }

// With the scale given, the window is the stacked screens enlarged: 400 x (240 + 240) at 2x is 800
// x 960. Each present() counts towards the limit, so three passes run and the fourth
// keep_running() says no.
TEST_F(WindowHostTest, ShowsFramesUntilTheLimitAndClosesCleanly)
{
    {
        WindowHost host({.scale = 2, .fps = 0, .frame_limit = 3});
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(host.sdl_window(), &width, &height);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 960);
        EXPECT_STREQ(SDL_GetWindowTitle(host.sdl_window()), "TESSERAVOLTIX");
        int passes = 0;
        // The bound of 10 turns a host that ignores its limit into a failed count instead of an
        // endless loop.
        while (host.keep_running() && passes < 10) {
            ++passes;
            host.present(top, bottom);
        }
        EXPECT_EQ(passes, 3);
        EXPECT_FALSE(host.keep_running());
    }
    // The inner scope has destroyed the host by now; while it lived the video subsystem would
    // still be up.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL stops with the host";
}

// SDL reports the size in window units, which need not be pixels on every display.
platform::PixelSize window_size(const WindowHost& host)
{
    platform::PixelSize size;
    SDL_GetWindowSize(host.sdl_window(), &size.width, &size.height);
    return size;
}

// Without a scale the tighter side of the display decides. Stacked, 1600 / 480 = 3.33 and 400 *
// 3.33 gives 1333; side by side, 1600 / 720 = 2.22 and 240 * 2.22 gives 533; the bottom screen
// alone, 1600 / 320 = 5 gives 1600 x 1200.
TEST_F(WindowHostTest, TheFirstWindowAndEachLayoutAfterF10AreTheLargestThatFitTheDisplay)
{
    // The virtual display is 1600 x 1600, without a window manager: no title bar.
    WindowHost host({.fps = 0});
    EXPECT_EQ(window_size(host), (platform::PixelSize{1333, 1600})) << "stacked at 3.33x";
    push_key(host, SDLK_F10);
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(window_size(host), (platform::PixelSize{1600, 533})) << "side by side at 2.22x";
    push_key(host, SDLK_F10);
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(window_size(host), (platform::PixelSize{1600, 1200})) << "the touch screen alone at 5x";
    push_key(host, SDLK_F8);  // smooth, then crisp: the window keeps its size, the picture takes whole steps
    push_key(host, SDLK_F8);
    push_key(host, SDLK_F10);
    // The three keys queued above are handled in order within this one call. Crisp scaling rounds
    // 3.33 down to 3, hence 400 * 3 by 480 * 3.
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(window_size(host), (platform::PixelSize{1200, 1440})) << "stacked in crisp scaling: 3x";

    // At 4x the window is 1920 high on a display of 1600: a scale that was asked for is not cut
    // down to fit.
    WindowHost wanted({.scale = 4, .fps = 0});
    EXPECT_EQ(window_size(wanted), (platform::PixelSize{1600, 1920})) << "--scale wins";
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
    // No new event was queued for this second call, so it shows that the end of the run is
    // remembered and not tied to the one quit event.
    EXPECT_FALSE(host.keep_running());
}

// The window is stacked, with the bottom screen centred under the wider top one, so it starts at
// (40, 240) in unscaled pixels. The tests add these offsets before they multiply by the scale.
TEST_F(WindowHostTest, StylusPointIsInBottomScreenPixelsWhateverTheScale)
{
    for (const int scale : {1, 3}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        WindowHost host({.scale = scale, .fps = 0});
        ASSERT_TRUE(host.keep_running());
        host.present(top, bottom);

        // Adding scale / 2 aims inside the enlarged pixel and not at its edge. At 3x the click is
        // at (151, 780), which divides down to (50, 260) and so to stylus point (10, 20).
        push_button(host, SDL_MOUSEBUTTONDOWN, (40 + 10) * scale + scale / 2, (240 + 20) * scale);
        ASSERT_TRUE(host.keep_running());
        auto sample = host.sample_input();
        EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
        EXPECT_EQ(sample.touch_x, 10);
        EXPECT_EQ(sample.touch_y, 20);

        // A drag that began on the bottom screen goes on outside it, with the point clamped. At 3x
        // the row is 1437, which divides down to 479 and is the last touch row, 239.
        push_motion(host, 0, 479 * scale);  // beside the bottom screen: held at its left edge
        ASSERT_TRUE(host.keep_running());
        sample = host.sample_input();
        EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
        EXPECT_EQ(sample.touch_x, 0);
        EXPECT_EQ(sample.touch_y, 239);

        // The release must come first, or the press after it would land in a touch that is still
        // going on. A touch has to begin on the bottom screen, so this second press gives no
        // button.
        push_button(host, SDL_MOUSEBUTTONUP, 5, 5);
        push_button(host, SDL_MOUSEBUTTONDOWN, 100 * scale, 100 * scale);  // on the top screen
        ASSERT_TRUE(host.keep_running());
        EXPECT_EQ(host.sample_input().keys, 0u);
    }
}

// Enter is pressed and not released, so the empty sample at the end can come only from the host
// letting go of it when the window was minimised.
TEST_F(WindowHostTest, MinimisedWindowSleepsUntilRestoredAndReleasesKeys)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_RETURN);
    ASSERT_TRUE(host.keep_running());
    ASSERT_EQ(host.sample_input().keys, static_cast<u32>(KEY_START));

    std::atomic<bool> restored{false};
    // Queued before the waker starts, so that keep_running() meets the minimise before the
    // restore.
    push_window_event(host, SDL_WINDOWEVENT_MINIMIZED);
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Set before the event is pushed. If the restore is what wakes keep_running(), the flag is
        // then sure to be true when it is read below.
        restored = true;
        push_window_event(host, SDL_WINDOWEVENT_RESTORED);
    });
    const bool running = host.keep_running();
    // Read before join(): after the join the flag would be true whether or not the call had
    // waited.
    const bool returned_after_restore = restored;
    // The thread is joined before any check, because destroying a thread that is still joinable
    // ends the whole program.
    waker.join();
    EXPECT_TRUE(running);
    EXPECT_TRUE(returned_after_restore) << "keep_running returned while the window was minimised";
    EXPECT_EQ(host.sample_input().keys, 0u) << "keys held when the window went away are up";
}

// The B key is pushed to show that live input stays out: the samples must equal the script
// exactly. They must also stop with it, as keep_running() turns false after the second frame; the
// bound of 5 keeps a host that runs on from looping for ever.
TEST_F(WindowHostTest, ScriptPlaysInsteadOfKeyboardAndMouse)
{
    const std::vector<platform::InputSample> script{{KEY_A, 0, 0}, {KEY_TOUCH, 300, 200}};
    WindowHost host({.fps = 0, .script_frames = script});
    push_key(host, SDLK_b);
    std::vector<platform::InputSample> sampled;
    while (host.keep_running() && sampled.size() < 5) sampled.push_back(host.sample_input());
    EXPECT_EQ(sampled, script);
}

// keep_running() with `wake` pushed from another thread a little later: whether the call waited
// for it.
bool waits_for(WindowHost& host, std::function<void()> wake)
{
    // The flag is set before wake() runs, so a return caused by the wake always finds it true. A
    // call that does not block returns well within the 100 ms and finds it false.
    std::atomic<bool> woken{false};
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        woken = true;
        wake();
    });
    // The caller must already have queued whatever should block the host, such as F4. If the wake
    // does not release the host, this call does not come back and the test hangs.
    const bool running = host.keep_running();
    const bool waited = woken;
    // wake and the flag are captured by reference, so the thread has to end before this function
    // returns.
    waker.join();
    // Both halves count: a call that waited and then ended the run is not a pass for the game.
    return running && waited;
}

// The scale of 2 is kept through each change of layout, while the bottom screen's origin moves.
// Side by side the window is (400 + 320) * 2 by 240 * 2, and the bottom screen starts at x = 400 *
// 2 = 800.
TEST_F(WindowHostTest, LayoutKeysMoveTheScreensAndTheStylusWithThem)
{
    WindowHost host({.scale = 2, .fps = 0});
    ASSERT_TRUE(host.keep_running());
    host.present(top, bottom);
    push_key(host, SDLK_F10);  // side by side, at the same 2x
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.view().layout().kind, platform::LayoutKind::side_by_side);
    EXPECT_EQ(window_size(host), (platform::PixelSize{1440, 480}));
    // The real pointer is put where the click is: the window moved under it, and X tells of that.
    SDL_WarpMouseInWindow(host.sdl_window(), 800 + 2 * 10, 2 * 20);
    push_button(host, SDL_MOUSEBUTTONDOWN, 800 + 2 * 10, 2 * 20);
    ASSERT_TRUE(host.keep_running());
    auto sample = host.sample_input();
    EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
    EXPECT_EQ(sample.touch_x, 10);
    EXPECT_EQ(sample.touch_y, 20);
    // The stylus is lifted before the swap, so that the touch below must come from the new press.
    push_button(host, SDL_MOUSEBUTTONUP, 0, 0);

    push_key(host, SDLK_F9);  // swapped: the bottom screen on the left
    ASSERT_TRUE(host.keep_running());
    // With the bottom screen on the left its origin is x = 0, so the same stylus point 10 is now
    // at window x = 20 and not at 820.
    SDL_WarpMouseInWindow(host.sdl_window(), 2 * 10, 2 * 20);
    push_button(host, SDL_MOUSEBUTTONDOWN, 2 * 10, 2 * 20);
    ASSERT_TRUE(host.keep_running());
    sample = host.sample_input();
    EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
    EXPECT_EQ(sample.touch_x, 10);

    // The press from the swapped layout is deliberately not released: the empty sample must come
    // from the screen going out of sight. The window is now the top screen alone, 400 x 240 at 2x.
    push_key(host, SDLK_F10);  // bottom only, swapped: the top screen alone, nothing to touch
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.sample_input().keys, 0u) << "the stylus lifted with its screen";
    EXPECT_EQ(window_size(host), (platform::PixelSize{800, 480}));
}

// Three presses go once round the modes, from sharp to smooth to crisp and back to sharp. Each
// press also replaces the notice of the one before.
TEST_F(WindowHostTest, F8TurnsTheScalingAndSaysWhichItIsNow)
{
    WindowHost host({.scale = 2, .fps = 0});
    ASSERT_TRUE(host.keep_running());
    ASSERT_EQ(host.view().layout().scale, platform::ScaleMode::sharp_fill);
    for (const auto& [mode, notice] : {std::pair{platform::ScaleMode::smooth, "scaling: smooth"},
                                       std::pair{platform::ScaleMode::crisp_whole, "scaling: crisp"},
                                       std::pair{platform::ScaleMode::sharp_fill, "scaling: sharp"}}) {
        push_key(host, SDLK_F8);
        ASSERT_TRUE(host.keep_running());
        EXPECT_EQ(host.view().layout().scale, mode);
        EXPECT_EQ(host.notice().value_or(""), notice);
    }
}

// While paused, keep_running() blocks, and since the game samples once a pass it gets no input
// either. A was held before the pause and B pressed during it; neither was released, yet both are
// gone after it.
TEST_F(WindowHostTest, PausedTheGameGetsNoPassUntilResumed)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_a);
    ASSERT_TRUE(host.keep_running());
    ASSERT_EQ(host.sample_input().keys, static_cast<u32>(KEY_A));

    push_key(host, SDLK_F4);
    push_key(host, SDLK_b);  // while paused: no button
    EXPECT_TRUE(waits_for(host, [&] { push_key(host, SDLK_F4); })) << "keep_running returned while paused";
    EXPECT_FALSE(host.paused());
    EXPECT_EQ(host.sample_input().keys, 0u) << "held keys came up with the pause; B came while paused";

    // The pause and the quit are both queued before the call, so no waker is needed: the quit has
    // to break the wait by itself.
    push_key(host, SDLK_F4);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.keep_running()) << "closing the window ends a paused run";
}

// The first host has the default settings and must return at once after losing focus. The second
// is told to pause, so its call must block until the focus comes back, which also resumes the
// game.
TEST_F(WindowHostTest, LosingFocusPausesOnlyWhenAskedTo)
{
    {
        WindowHost host({.fps = 0});
        ASSERT_TRUE(host.keep_running());
        push_window_event(host, SDL_WINDOWEVENT_FOCUS_LOST);
        ASSERT_TRUE(host.keep_running());
        EXPECT_FALSE(host.paused());
    }
    WindowHost host({.fps = 0, .pause_on_focus_loss = true});
    ASSERT_TRUE(host.keep_running());
    push_window_event(host, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(waits_for(host, [&] { push_window_event(host, SDL_WINDOWEVENT_FOCUS_GAINED); }));
    EXPECT_FALSE(host.paused());
}

// The keys are sorted in the order they were queued. The first Enter comes with Alt and switches
// to fullscreen; the last one comes without it, after the help has closed, and so is START again
// within the same pass.
TEST_F(WindowHostTest, HelpAndFullscreenKeysAreTheWindowsNotTheGames)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_F1);
    push_key(host, SDLK_RETURN, KMOD_LALT);
    ASSERT_TRUE(host.keep_running());
    EXPECT_TRUE(host.help_shown());
    EXPECT_TRUE(host.view().fullscreen());
    EXPECT_EQ(host.sample_input().keys, 0u) << "Alt+Enter is no START";
    // F11 undoes what Alt+Enter did, and it works although the help is still open at this point.
    push_key(host, SDLK_F11);
    push_key(host, SDLK_F1);  // the keys' page
    push_key(host, SDLK_F1);  // closed
    push_key(host, SDLK_RETURN, KMOD_NONE);
    ASSERT_TRUE(host.keep_running());
    EXPECT_FALSE(host.help_shown());
    EXPECT_FALSE(host.view().fullscreen());
    EXPECT_EQ(host.sample_input().keys, static_cast<u32>(KEY_START));
}

// The help does not pause the run: keep_running() still returns true, but the sample is empty.
// Input under the help is dropped and not saved up for when it closes.
TEST_F(WindowHostTest, TheHelpIsModalAndEscapeClosesItWithoutQuitting)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_a);  // held from before the help
    ASSERT_TRUE(host.keep_running());
    ASSERT_EQ(host.sample_input().keys, static_cast<u32>(KEY_A));
    push_key(host, SDLK_F1);
    push_key(host, SDLK_RIGHT);
    push_key(host, SDLK_SPACE);  // the stylus at the pointer
    push_button(host, SDL_MOUSEBUTTONDOWN, 2 * 200, 2 * 360);
    ASSERT_TRUE(host.keep_running());
    EXPECT_TRUE(host.help_shown());
    EXPECT_EQ(host.sample_input().keys, 0u) << "under the help no key or stylus is a button, and A let go";
    push_key(host, SDLK_ESCAPE);
    ASSERT_TRUE(host.keep_running()) << "Escape closes the help and does not quit";
    EXPECT_FALSE(host.help_shown());
    EXPECT_EQ(host.sample_input().keys, 0u) << "that Escape is no SELECT";
    // Both presses are handled in one pass: the first opens the question and the second confirms
    // it. With the first alone, keep_running() would wait for an answer.
    push_key(host, SDLK_ESCAPE);
    push_key(host, SDLK_ESCAPE);
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.sample_input().keys, static_cast<u32>(KEY_SELECT)) << "without the help Escape asks, and confirms";
}

TEST_F(WindowHostTest, F1OpensOnHowToPlayThenTheKeysAndEscapeClosesEitherPage)
{
    using platform::HelpPage;
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    // The last entry stands for the help being closed, so the loop goes once round and leaves the
    // help shut for the loops that follow.
    const std::vector<std::optional<HelpPage>> pages{HelpPage::how_to_play, HelpPage::keys, std::nullopt};
    for (const auto& page : pages) {
        push_key(host, SDLK_F1);
        ASSERT_TRUE(host.keep_running());
        EXPECT_EQ(host.help_page(), page);
    }
    // One turn of F1 stops at the first page and two turns at the second. Escape must close the
    // help from either, which also puts the next round back at the start.
    for (const int turns : {1, 2}) {
        for (int turn = 0; turn < turns; ++turn) push_key(host, SDLK_F1);
        push_key(host, SDLK_ESCAPE);
        ASSERT_TRUE(host.keep_running());
        EXPECT_FALSE(host.help_shown()) << "from page " << turns;
        EXPECT_FALSE(host.quit_asked()) << "that Escape only closed the help";
    }
}

// A first start (no settings.ini yet) says where the rules are; a later one does not.
TEST_F(WindowHostTest, AFirstStartSaysF1ShowsHowToPlay)
{
    // A fresh folder has no settings.ini, which is what makes the first host's start a first one.
    ScratchFolder config;
    std::ostringstream messages;
    platform::WindowSettings settings{.fps = 0, .keep_settings = true, .messages = &messages};
    settings.config_folder = config.path();
    {
        // The scope ends this host before the folder is looked at and before the second host reads
        // the same settings.
        WindowHost host(settings);
        EXPECT_EQ(host.notice().value_or(""), "F1: how to play");
        push_key(host, SDLK_F9);  // a setting changed: settings.ini is written
        ASSERT_TRUE(host.keep_running());
    }
    ASSERT_TRUE(std::filesystem::exists(config.path() / "settings.ini")) << messages.str();
    WindowHost again(settings);
    EXPECT_EQ(again.notice(), std::nullopt);

    settings.keep_settings = false;  // settings neither read nor kept: no first start to tell
    // This folder is new as well, so a missing notice can be put down to keep_settings alone and
    // not to a settings.ini left from before.
    ScratchFolder other;
    settings.config_folder = other.path();
    WindowHost unkept(settings);
    EXPECT_EQ(unkept.notice(), std::nullopt);
}

// A SELECT from a key or a pad asks first; the game is paused meanwhile and gets none of the
// answer, and only a confirmation gives it its SELECT.
TEST_F(WindowHostTest, SelectAsksFirstAndOnlyAConfirmationReachesTheGame)
{
    // The answer is a function and not a key, so that a mouse click can stand in the same table.
    // It runs on the waker thread of waits_for().
    struct Case {
        const char* name;
        SDL_Keycode asks;
        std::function<void(const WindowHost&)> answer;
        bool quits;
    };
    const auto key = [](SDL_Keycode pressed, Uint16 modifiers = KMOD_NONE) {
        // Captured by value, since the parameters are gone by the time the returned function is
        // called.
        return [=](const WindowHost& host) { push_key(host, pressed, modifiers); };
    };
    // Escape, Backspace, Enter, keypad Enter and A confirm. The other answers here take the
    // question back, and F1 and Alt+Enter lose their usual effect while they do so.
    const Case cases[] = {
        {"EscapeTwice", SDLK_ESCAPE, key(SDLK_ESCAPE), true},
        {"BackspaceThenEnter", SDLK_BACKSPACE, key(SDLK_RETURN), true},
        {"EscapeThenKeypadEnter", SDLK_ESCAPE, key(SDLK_KP_ENTER), true},
        {"EscapeThenA", SDLK_ESCAPE, key(SDLK_a), true},
        {"EscapeThenBackspace", SDLK_ESCAPE, key(SDLK_BACKSPACE), true},
        {"EscapeThenB", SDLK_ESCAPE, key(SDLK_b), false},
        {"EscapeThenAnUnusedKey", SDLK_ESCAPE, key(SDLK_q), false},
        {"EscapeThenF1", SDLK_ESCAPE, key(SDLK_F1), false},
        {"EscapeThenAltEnter", SDLK_ESCAPE, key(SDLK_RETURN, KMOD_LALT), false},
        {"EscapeThenAClickOnTheBottomScreen", SDLK_ESCAPE,
         [](const WindowHost& host) { push_button(host, SDL_MOUSEBUTTONDOWN, 2 * 200, 2 * 360); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, because keys pushed here are not released and would carry
        // over. At 2x the click at (400, 720) is stylus point (160, 120), well inside the bottom
        // screen.
        WindowHost host({.scale = 2, .fps = 0});
        ASSERT_TRUE(host.keep_running());
        push_key(host, SDLK_x);  // held from before the question
        ASSERT_TRUE(host.keep_running());
        ASSERT_EQ(host.sample_input().keys, static_cast<u32>(KEY_X));

        push_key(host, c.asks);
        // The question is queued first and the answer comes 100 ms later, so a true result means
        // that the game got no pass in between.
        EXPECT_TRUE(waits_for(host, [&] { c.answer(host); })) << "the game ran on under the question";
        EXPECT_FALSE(host.quit_asked());
        EXPECT_FALSE(host.help_shown()) << "the answer did nothing else";
        EXPECT_FALSE(host.view().fullscreen()) << "the answer did nothing else";
        const auto sample = host.sample_input();
        EXPECT_EQ(sample.keys, c.quits ? static_cast<u32>(KEY_SELECT) : 0u) << "X came up with the question";
        // The next pass must be empty too: SELECT lasts for one sample, and the answering key,
        // still down, must not turn into its own button.
        ASSERT_TRUE(host.keep_running());
        EXPECT_EQ(host.sample_input().keys, 0u) << "the answer's key is no button after it either";
    }
}

// Both events are waiting before the call. The quit needs no answer to the question, so the call
// returns false and does not block.
TEST_F(WindowHostTest, ClosingTheWindowUnderTheQuestionEndsAtOnce)
{
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_BACKSPACE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.keep_running());
}

// Two cases that differ from the usual question: a script's SELECT reaches the game in its own
// frame, and a confirmation given while the game is paused has to lift the pause as well, or the
// game would not get the pass that carries its SELECT.
TEST_F(WindowHostTest, AScriptsSelectAndAPausedGamesAnswerGoStraight)
{
    {
        const std::vector<platform::InputSample> script{{}, {KEY_SELECT, 0, 0}};
        WindowHost host({.fps = 0, .script_frames = script});
        std::vector<platform::InputSample> sampled;
        while (host.keep_running() && sampled.size() < 5) sampled.push_back(host.sample_input());
        EXPECT_EQ(sampled, script) << "a script's SELECT asks nothing";
        EXPECT_FALSE(host.quit_asked());
    }
    WindowHost host({.fps = 0});
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_F4);
    push_key(host, SDLK_ESCAPE);  // asked while paused
    EXPECT_TRUE(waits_for(host, [&] { push_key(host, SDLK_ESCAPE); })) << "no pass under the pause and the question";
    EXPECT_FALSE(host.paused()) << "quitting lifts the pause for the last pass";
    EXPECT_EQ(host.sample_input().keys, static_cast<u32>(KEY_SELECT));
}

// The layout is set to swapped and side by side on purpose, so that the window differs from the
// picture expected: 400 x 480, unscaled, stacked, with the bottom screen at x = 40 to 359.
TEST_F(WindowHostTest, F12SavesTheLastFrameAsTheHandheldShowsIt)
{
    ScratchFolder scratch;
    std::ostringstream messages;
    WindowHost host({.fps = 0,
                     .layout = {platform::LayoutKind::side_by_side, true, platform::ScaleMode::crisp_whole},
                     .screenshot_folder = scratch.path() / "shots",
                     .messages = &messages});
    ASSERT_TRUE(host.keep_running());
    // The last pixel of the bottom screen is marked before present(). In the picture it belongs at
    // (40 + 319, 240 + 239) = (359, 479).
    bottom_pixels[320 * 239 + 319] = 0xFFFFFFFF;
    host.present(top, bottom);
    push_key(host, SDLK_F12);
    ASSERT_TRUE(host.keep_running());
    const std::string note = messages.str();
    const std::string lead = "screenshot of frame 1: ";
    // Checked with ASSERT because the substr() below throws when the note is shorter than the
    // lead.
    ASSERT_EQ(note.find(lead), 0u) << note;
    // The extra 1 takes off the line break that ends the message, leaving the bare file name.
    const std::string file = note.substr(lead.size(), note.size() - lead.size() - 1);
    EXPECT_EQ(host.notice().value_or(""), "screenshot saved: " + file);
    const auto image = platform::read_png(file);
    // The size is asserted first, as the pixel lookup below has the row width of 400 built in.
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 480);
    const auto pixel = [&](int x, int y) {
        const auto* byte = &image.bytes[(static_cast<size_t>(y) * 400 + x) * 4];
        // The bytes are red, green, blue, alpha; put together with red on top they compare
        // directly with the canvas values, whatever the machine's byte order. Widening comes
        // before the shift, so that a high red byte does not overflow an int.
        return std::uint32_t{byte[0]} << 24 | std::uint32_t{byte[1]} << 16 | std::uint32_t{byte[2]} << 8 | byte[3];
    };
    EXPECT_EQ(pixel(0, 0), top_pixels[0]) << "stacked whatever the window shows";
    EXPECT_EQ(pixel(40, 240), bottom_pixels[0]);
    EXPECT_EQ(pixel(359, 479), 0xFFFFFFFFu);
    // The strip beside the bottom screen is opaque black, not transparent.
    EXPECT_EQ(pixel(39, 479), 0x000000FFu);
}

// The pad is attached after the host exists, because SDL has to be running first.
// SDL_JoystickUpdate() turns the virtual state into queued events, and the next keep_running()
// hands them to the host.
TEST_F(WindowHostTest, APadPluggedInMidGameJustWorksAndPulledOutLetsGo)
{
    std::ostringstream messages;
    WindowHost host({.fps = 0, .messages = &messages});
    ASSERT_TRUE(host.keep_running());
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test needs a handle of its own to set the virtual buttons; the host opens the pad for
    // itself.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    ASSERT_TRUE(host.keep_running());  // the pad is noticed and opened
    EXPECT_NE(messages.str().find("gamepad: "), std::string::npos) << messages.str();

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);      // south: B
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);  // START
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);  // Circle Pad right
    SDL_JoystickUpdate();
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.sample_input().keys, static_cast<u32>(KEY_B | KEY_START | KEY_CPAD_RIGHT));

    // Back is SELECT: it asks first, and the pad's A (east) confirms; both queued before the pass.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, 1);
    // One update for each button keeps their order in the queue: Back opens the question before
    // the other button confirms it. A single update would leave that order to SDL.
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickUpdate();
    ASSERT_TRUE(host.keep_running());
    EXPECT_FALSE(host.quit_asked());
    EXPECT_EQ(host.sample_input().keys, static_cast<u32>(KEY_SELECT)) << "what was held came up with the question";

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.sample_input().keys, 0u) << "a pad pulled out holds nothing";
}

// A plain virtual joystick that SDL knows no mapping for; its device index.
int attach_unmapped_stick()
{
    SDL_VirtualJoystickDesc stick{};
    stick.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    stick.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    stick.nbuttons = 8;
    // The ids become part of the joystick's GUID, so each attach gives the same GUID and a mapping
    // written for one fits the next.
    stick.vendor_id = 0x1234;
    stick.product_id = 0x5678;
    stick.name = "unmapped stick";
    return SDL_JoystickAttachVirtualEx(&stick);
}

// The GUID is known only once SDL has seen the stick, so a first host is run just to read it. The
// mapping file is then written, and a second host must recognise the same stick by it.
TEST_F(WindowHostTest, TheConfigFoldersMappingFileTeachesAPadSdlDoesNotKnow)
{
    ScratchFolder scratch;
    std::ostringstream messages;
    // A GUID string is 32 hex digits and a terminating zero. The string is cut at that zero later,
    // or the zero would end up inside the mapping line.
    std::string guid(33, '\0');
    {
        WindowHost host({.fps = 0, .config_folder = scratch.path(), .messages = &messages});
        const int device = attach_unmapped_stick();
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_FALSE(SDL_IsGameController(device)) << "the stick should need a mapping";
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid.data(), static_cast<int>(guid.size()));
        guid.resize(guid.find('\0'));
        SDL_JoystickDetachVirtual(device);
    }
    scratch.write("gamecontrollerdb.txt", "# a community mapping line\n" + guid +
                                              ",unmapped stick,a:b0,b:b1,back:b4,start:b6,platform:Linux,\n");
    WindowHost host({.fps = 0, .config_folder = scratch.path(), .messages = &messages});
    ASSERT_TRUE(host.keep_running());
    const int device = attach_unmapped_stick();
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_TRUE(host.keep_running());
    EXPECT_NE(messages.str().find("gamepad: unmapped stick"), std::string::npos) << messages.str();
    SDL_JoystickSetVirtualButton(stick, 1, 1);  // b1 is SDL's B, the east button: A
    SDL_JoystickUpdate();
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.sample_input().keys, static_cast<u32>(KEY_A));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
}

// The first host starts in an empty folder and leaves a keys.ini there. The second reads one with
// a good line and a bad one: Space becomes A, while B keeps its default key because its line is
// refused.
TEST_F(WindowHostTest, KeysComeFromKeysIniWhichTheFirstRunWrites)
{
    ScratchFolder scratch;
    std::ostringstream messages;
    {
        WindowHost host({.fps = 0, .config_folder = scratch.path(), .messages = &messages});
        EXPECT_TRUE(std::filesystem::exists(scratch.path() / "keys.ini"));
    }
    scratch.write("keys.ini", "A = Space\nB = Spaceship\n");
    WindowHost host({.fps = 0, .config_folder = scratch.path(), .messages = &messages});
    EXPECT_NE(messages.str().find("keys.ini:2: unknown key 'Spaceship'"), std::string::npos) << messages.str();
    EXPECT_EQ(host.notice().value_or(""), "keys.ini line 2: unknown key 'Spaceship'");
    ASSERT_TRUE(host.keep_running());
    push_key(host, SDLK_SPACE);
    push_key(host, SDLK_b);
    ASSERT_TRUE(host.keep_running());
    EXPECT_EQ(host.sample_input().keys, static_cast<u32>(KEY_A | KEY_B));
}

// Frames are counted by passes and not by samples. The third pass takes no sample and is recorded
// as an empty frame, although X and the stylus are still down.
TEST_F(WindowHostTest, TheRecordingHoldsEachPassAndTheSeed)
{
    ScratchFolder scratch;
    std::ostringstream messages;
    const auto file = scratch.path() / "session.txt";
    {
        WindowHost host({.scale = 2, .fps = 0, .record_file = file, .record_seed = 1234, .messages = &messages});
        ASSERT_TRUE(host.keep_running());
        host.sample_input();
        push_key(host, SDLK_x);
        // The click at (81, 481) halves to (40, 240), the first pixel of the bottom screen, hence
        // touch (0, 0).
        push_button(host, SDL_MOUSEBUTTONDOWN, 40 * 2 + 1, 240 * 2 + 1);
        ASSERT_TRUE(host.keep_running());
        host.sample_input();
        ASSERT_TRUE(host.keep_running());  // a pass without a sample
        host.save_recording();
    }
    const auto script = platform::read_input_script(file);
    EXPECT_EQ(script.seed, 1234u);
    const std::vector<platform::InputSample> frames{{}, {KEY_X | KEY_TOUCH, 0, 0}, {}};
    EXPECT_EQ(script.frames, frames);
    EXPECT_NE(messages.str().find("recorded 3 frames in " + file.string()), std::string::npos) << messages.str();
}

// A hang-up (the terminal closed) or SIGTERM ends the run as closing the window does: the
// recording is written, and its temp file goes.
TEST_F(WindowHostTest, AHangUpEndsTheRunAndTheRecordingIsKept)
{
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ScratchFolder scratch;
        std::ostringstream messages;
        const auto file = scratch.path() / "session.txt";
        {
            WindowHost host({.fps = 0, .record_file = file, .record_seed = 99, .messages = &messages});
            ASSERT_TRUE(host.keep_running());
            host.sample_input();
            ASSERT_TRUE(host.keep_running());
            // raise() runs the handler on this thread before it returns, so the next
            // keep_running() already knows. Without a handler the signal would end the test
            // program.
            std::raise(signal);
            EXPECT_FALSE(host.keep_running());
            host.save_recording();
        }
        // The two passes that returned true are the two frames, although only the first was
        // sampled. The call that returned false adds none.
        EXPECT_EQ(platform::read_input_script(file).frames.size(), 2u);
        EXPECT_FALSE(std::filesystem::exists(platform::recording_temp_file(file)));
    }
}

// Why there is no SD folder is the window's notice as it opens, over a mistake in keys.ini (which
// standard error has).
TEST_F(WindowHostTest, TheStartNoticeIsShownAsTheWindowOpens)
{
    ScratchFolder scratch;
    // Two notices now compete for the window. The start notice must win, and the mistake in this
    // file must still reach the messages.
    scratch.write("keys.ini", "A = NoSuchKey\n");
    std::ostringstream messages;
    WindowHost host({.fps = 0,
                     .config_folder = scratch.path(),
                     .messages = &messages,
                     .start_notice = "no SD folder: progress lasts until you quit"});
    EXPECT_EQ(host.notice().value_or(""), "no SD folder: progress lasts until you quit");
    EXPECT_NE(messages.str().find("NoSuchKey"), std::string::npos) << messages.str();
}

}  // namespace
