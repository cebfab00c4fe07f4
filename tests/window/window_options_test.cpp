// The window's options on the command line: size, pace, layouts, scaling, fullscreen, config
// folder, recording; and the kept settings they give for one run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/options.hpp"
#include "program/host_kinds.hpp"
#include "window/core/window_options.hpp"

namespace {

using platform::GivenSetting;
using platform::Options;
using platform::WindowOptions;

// Goes through the whole command-line parser with the program's real host kinds, so a wrong option
// ends in a UsageError thrown from here, before any window options are read.
Options parse(std::vector<const char*> arguments) { return platform::parse_options(arguments, platform::host_kinds()); }

// Takes two steps: the parser collects the window's share of the command line in the window
// member, then read_window_options turns that into typed values. The tests of accepted values use
// this; the tests of refused ones need only parse.
WindowOptions window(std::vector<const char*> arguments)
{
    return platform::read_window_options(parse(std::move(arguments)).window);
}

TEST(WindowOptions, DefaultsLeaveTheKeptSettingsToSettingsIni)
{
    // An empty command line must leave settings empty rather than filled with default values,
    // because an entry there counts as given and overrides the file.
    const WindowOptions options = window({});
    EXPECT_EQ(options.scale, std::nullopt) << "the window fits the display";
    EXPECT_EQ(options.fps, 60);
    EXPECT_FALSE(options.pause_on_focus_loss);
    EXPECT_FALSE(options.config_dir || options.record || options.window_dump);
    EXPECT_TRUE(options.settings.empty()) << "settings.ini decides";
}

TEST(WindowOptions, EachOptionSetsItsSetting)
{
    const WindowOptions options = window({"--layout", "side", "--swap", "--smooth-scale", "--fullscreen", "--maximised",
                                          "--pause-on-focus-loss", "--config-dir=/tmp/cfg", "--record", "s.txt",
                                          "--dump-window", "/tmp/frames", "--scale", "1", "--fps", "0"});
    // The comparison depends on order: entries stand as their options were given. A bare switch is
    // kept as "yes", except that --smooth-scale becomes the value "smooth" under the key "scale".
    // The numeric --scale 1 adds no entry here; it arrives in options.scale.
    const std::vector<GivenSetting> kept{
        {"layout", "side"}, {"swap", "yes"}, {"scale", "smooth"}, {"fullscreen", "yes"}, {"maximised", "yes"}};
    EXPECT_EQ(options.settings, kept) << "they win over settings.ini";
    EXPECT_TRUE(options.pause_on_focus_loss);
    EXPECT_EQ(options.config_dir, "/tmp/cfg");
    EXPECT_EQ(options.record, "s.txt");
    EXPECT_EQ(options.window_dump, "/tmp/frames");
    EXPECT_EQ(options.scale, 1);
    EXPECT_EQ(options.fps, 0);
    // Naming the default layout must still leave an entry, or a different layout in settings.ini
    // would win over what was typed.
    EXPECT_EQ(window({"--layout", "stacked"}).settings, (std::vector<GivenSetting>{{"layout", "stacked"}}))
        << "even as the default";
    EXPECT_EQ(window({"--layout", "SIDE"}).settings, (std::vector<GivenSetting>{{"layout", "side"}})) << "in any case";
    // Both values are the upper limits and must pass; 17 and 1001 are refused in UsageErrors
    // below.
    EXPECT_EQ(window({"--scale=16", "--fps=1000"}).fps, 1000);
    EXPECT_EQ(window({"--scale", "3", "--scale", "4"}).scale, 4) << "a later repeat wins";
    EXPECT_EQ(window({"--record", "s.txt", "--input", "t.txt"}).record, "s.txt") << "a replay may be recorded";
}

TEST(WindowOptions, UsageErrors)
{
    // Each message is the start of the expected error text, so a case may leave out the end, as
    // the one for --fps 1001 does.
    struct Case {
        std::vector<const char*> arguments;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {{"--layout", "diagonal"}, "--layout wants stacked, side or bottom, not 'diagonal'"},
        {{"--layout"}, "--layout needs a value"},
        {{"--swap=yes"}, "--swap takes no value"},
        {{"--smooth-scale=1"}, "--smooth-scale takes no value"},
        {{"--config-dir="}, "--config-dir needs a value"},
        {{"--record"}, "--record needs a value"},
        {{"--scale", "0"}, "--scale wants a whole number from 1 to 16, not '0'"},
        {{"--scale", "17"}, "--scale wants a whole number from 1 to 16, not '17'"},
        {{"--fps", "1001"}, "--fps wants a whole number from 0 to 1000"},
        {{"--headless", "--frames", "5", "--record", "s.txt"}, "--record works only in the window"},
        {{"--headless", "--frames", "5", "--dump-window", "d"}, "--dump-window works only in the window"},
        {{"--headless", "--frames", "5", "--layout", "side"}, "--layout works only in the window"},
    };
    // clang-format on
    for (const auto& [arguments, message] : cases) {
        // Calling parse alone requires bad values and window options given with --headless to be
        // refused during parsing. ADD_FAILURE records an accepted case without stopping, so the
        // remaining cases still run.
        try {
            parse(arguments);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(arguments);
        } catch (const platform::UsageError& error) {
            // Position 0 means the text begins with the message; finding it further in, or not at
            // all (npos), fails.
            EXPECT_EQ(std::string(error.what()).find(message), 0u) << error.what();
        }
    }
}

TEST(WindowOptions, HelpListsTheWindowsOptionsAndKeys)
{
    const std::string help = platform::help_text(platform::host_kinds());
    for (const char* text : {"--layout NAME", "--swap", "--smooth-scale", "--fullscreen", "--maximised",
                             "--pause-on-focus-loss", "--config-dir DIR", "--record FILE", "  --scale N", "  --fps N",
                             "(default: the largest that fits the display)", "(default: 60)", "F11, Alt+Enter", "F12",
                             "Keypad 4 / Keypad 6", "Return, Keypad Enter", "east (A on Nintendo pads)"}) {
        // The search is for exact text, spaces included: "  --scale N" is found only with two
        // spaces before it.
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(help.find("--dump-window"), std::string::npos) << "an option for tests, not in the help";
}

}  // namespace
