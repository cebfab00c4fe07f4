// settings.ini through real windows on a virtual X server (no window manager): kept from one run
// to the next, start options winning for their run, written only when the player changed
// something, a place on no display given up, a file that cannot be written only a notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "scratch_folder.hpp"
#include "sdl_events.hpp"
#include "virtual_display.hpp"
#include "window/core/settings_file.hpp"
#include "window/window_host.hpp"
#include "window_on_screen.hpp"

// LeakSanitizer looks this hook up by its plain C name when the program starts, so it needs extern
// "C" and a place outside the unnamed namespace. It turns off leak reports for the whole test
// program.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using platform::PixelRect;
using platform::WindowHost;

// GoogleTest builds a new fixture for each test, so every test starts with its own config folder
// and an empty message stream.
class WindowSettingsTest : public VirtualDisplayTest {
protected:
    ScratchFolder config;
    std::ostringstream messages;

    platform::WindowSettings kept_settings()
    {
        platform::WindowSettings settings{.fps = 0};
        settings.keep_settings = true;
        settings.config_folder = config.path();
        // The host is handed a pointer to the fixture's stream, which outlives the hosts because
        // they are local to the test bodies.
        settings.messages = &messages;
        return settings;
    }
    // True for anything of that name, a folder as well as a file.
    bool has_file() const { return std::filesystem::exists(config / "settings.ini"); }
};

// Asks SDL for the window's current place and size rather than what was requested, so tests can
// wait until the two agree.
PixelRect rect_of(const WindowHost& host)
{
    PixelRect rect;
    SDL_GetWindowPosition(host.sdl_window(), &rect.x, &rect.y);
    SDL_GetWindowSize(host.sdl_window(), &rect.width, &rect.height);
    return rect;
}

TEST_F(WindowSettingsTest, TheLayoutAndThePlaceTheRunEndedWithOpenTheNextRun)
{
    // 600 x 700 is not in the stacked layout's 5 to 6 proportion, so a window sized afresh would
    // not match it by chance.
    const PixelRect moved{200, 150, 600, 700};
    {
        WindowHost host(kept_settings());
        press(host, SDLK_F9);
        press(host, SDLK_F8);
        SDL_SetWindowSize(host.sdl_window(), moved.width, moved.height);  // as a player's drag would
        SDL_SetWindowPosition(host.sdl_window(), moved.x, moved.y);
        // The X server applies a move and a resize some time after the calls, so the run must not
        // finish before the window is really there.
        ASSERT_TRUE(run_until(host, [&] { return rect_of(host) == moved; })) << "the X server moved the window";
        host.finish();
    }
    // The first host is gone by now, and the file is read on its own before a second host could
    // hide what was written.
    const auto reading = platform::parse_settings(config.read("settings.ini"));
    EXPECT_TRUE(reading.problems.empty());
    EXPECT_TRUE(reading.settings.layout.swapped);
    EXPECT_EQ(reading.settings.layout.scale, platform::ScaleMode::smooth);
    EXPECT_EQ(reading.settings.position, (platform::WindowPosition{200, 150}));
    EXPECT_EQ(reading.settings.size, (platform::PixelSize{600, 700}));

    WindowHost again(kept_settings());
    EXPECT_TRUE(again.view().layout().swapped);
    EXPECT_EQ(again.view().layout().scale, platform::ScaleMode::smooth);
    EXPECT_TRUE(run_until(again, [&] { return rect_of(again) == moved; })) << rect_of(again).x;
    EXPECT_EQ(messages.str(), "");
}

TEST_F(WindowSettingsTest, NothingIsWrittenUnlessThePlayerChangesASetting)
{
    {
        WindowHost host(kept_settings());
        press(host, SDLK_F9);
        press(host, SDLK_F9);  // and back
        // A few more passes give the host the chance to write while it runs, not only at finish().
        for (int pass = 0; pass < 5; ++pass) ASSERT_TRUE(host.keep_running());
        host.finish();
    }
    EXPECT_FALSE(has_file()) << "a first run that changed nothing leaves no file";

    // The comment line and the short form make any rewriting visible, since the file is later
    // compared as text, not as parsed settings.
    const std::string kept = "layout = side\n# the player's own note\nposition = 10, 20\n";
    config.write("settings.ini", kept);
    auto options_win = kept_settings();
    options_win.given = {{"layout", "bottom"}, {"fullscreen", "yes"}};
    {
        WindowHost host(options_win);
        EXPECT_EQ(host.view().layout().kind, platform::LayoutKind::bottom_only) << "--layout wins";
        EXPECT_TRUE(run_until(host, [&] { return host.view().fullscreen(); }));
        host.finish();
    }
    EXPECT_EQ(config.read("settings.ini"), kept) << "the start options never reach the file";

    {
        // The same options again, now with one real change: only the swap may reach the file,
        // while the bottom layout and fullscreen stay with the run.
        WindowHost host(options_win);
        press(host, SDLK_F9);
        ASSERT_TRUE(host.keep_running());
        host.finish();
    }
    const auto reading = platform::parse_settings(config.read("settings.ini"));
    EXPECT_TRUE(reading.settings.layout.swapped) << "the player's change is kept";
    EXPECT_EQ(reading.settings.layout.kind, platform::LayoutKind::side_by_side) << "the file's layout stays";
    EXPECT_FALSE(reading.settings.fullscreen);
    EXPECT_EQ(reading.settings.position, (platform::WindowPosition{10, 20}));
}

TEST_F(WindowSettingsTest, AWindowKeptOffEveryDisplayIsPlacedAnew)
{
    // The virtual display is 1600 x 1600.
    config.write("settings.ini", "position = 5000, -4000\nsize = 400, 480\n");
    // No display holds 5000, -4000, so the window is centred at its kept size: (1600 - 400) / 2 =
    // 600 and (1600 - 480) / 2 = 560.
    WindowHost host(kept_settings());
    EXPECT_TRUE(run_until(host, [&] { return rect_of(host) == PixelRect{600, 560, 400, 480}; })) << rect_of(host).x;

    config.write("settings.ini", "position = 0, 100\nsize = 3000, 480\n");
    // This place is on the display, so it is kept; only the width is cut, from 3000 to 1600, and
    // the height stays 480.
    WindowHost wide(kept_settings());
    EXPECT_TRUE(run_until(wide, [&] {
        return rect_of(wide) == PixelRect{0, 100, 1600, 480};
    })) << "fitted to the display";
}

TEST_F(WindowSettingsTest, ASettingThatCannotBeWrittenIsANoticeAndThePlayGoesOn)
{
    // A folder under the file's name can be neither read nor written as a file, whatever rights
    // the tests run with.
    std::filesystem::create_directory(config / "settings.ini");
    WindowHost host(kept_settings());
    EXPECT_NE(messages.str().find("is a folder, not a regular file"), std::string::npos) << messages.str();
    press(host, SDLK_F9);
    ASSERT_TRUE(run_until(host, [&] { return host.notice().has_value(); }));
    EXPECT_NE(std::string(*host.notice()).find("settings not saved"), std::string::npos) << *host.notice();
    // A failed save must not end the run.
    EXPECT_TRUE(host.keep_running());
    host.finish();
    EXPECT_TRUE(std::filesystem::is_directory(config / "settings.ini")) << "what could not be read is left alone";
}

TEST_F(WindowSettingsTest, ABadLineIsANoticeAndTheRestOfTheFileApplies)
{
    // The good line comes first and the bad one second, so the reported line number shows that
    // lines are counted from one.
    config.write("settings.ini", "layout = side\nswap = sometimes\n");
    WindowHost host(kept_settings());
    EXPECT_EQ(host.view().layout().kind, platform::LayoutKind::side_by_side);
    ASSERT_TRUE(host.notice());
    EXPECT_EQ(*host.notice(), "settings.ini line 2: swap wants yes or no, not 'sometimes'");
    // The stream gets the file:line form, while the notice in the window spells out the word line.
    EXPECT_NE(messages.str().find("settings.ini:2: swap wants yes or no"), std::string::npos) << messages.str();
}

}  // namespace
