// The window's options on the command line: layouts, scaling, fullscreen, config folder, recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/options.hpp"
#include "window/window_kind.hpp"

namespace {

using platform::LayoutKind;
using platform::Options;

Options parse(std::vector<const char*> arguments) { return platform::parse_options(arguments); }

TEST(WindowOptions, DefaultsAreTheHandheldsLookInAWindow)
{
    const Options options = parse({});
    EXPECT_EQ(options.layout, platform::LayoutChoice{});
    EXPECT_EQ(options.layout.kind, LayoutKind::stacked);
    EXPECT_EQ(options.layout.scale, platform::ScaleMode::sharp_fill);
    EXPECT_FALSE(options.layout.swapped || options.fullscreen || options.pause_on_focus_loss);
    EXPECT_FALSE(options.config_dir || options.record || options.window_dump);
    const auto given = options.given;
    EXPECT_FALSE(given.layout || given.swap || given.scale_mode || given.fullscreen) << "settings.ini decides";
}

TEST(WindowOptions, EachOptionSetsItsSetting)
{
    const Options options =
        parse({"--layout", "side", "--swap", "--smooth-scale", "--fullscreen", "--pause-on-focus-loss",
               "--config-dir=/tmp/cfg", "--record", "s.txt", "--dump-window", "/tmp/frames"});
    EXPECT_EQ(options.layout, (platform::LayoutChoice{LayoutKind::side_by_side, true, platform::ScaleMode::smooth}));
    EXPECT_TRUE(options.fullscreen);
    EXPECT_TRUE(options.pause_on_focus_loss);
    EXPECT_EQ(options.config_dir, "/tmp/cfg");
    EXPECT_EQ(options.record, "s.txt");
    EXPECT_EQ(options.window_dump, "/tmp/frames");
    const auto given = options.given;
    EXPECT_TRUE(given.layout && given.swap && given.scale_mode && given.fullscreen) << "they win over settings.ini";
    EXPECT_TRUE(parse({"--layout", "stacked"}).given.layout) << "even as the default";
    EXPECT_EQ(parse({"--layout=bottom", "--layout", "stacked"}).layout.kind, LayoutKind::stacked);
    EXPECT_EQ(parse({"--layout=bottom"}).layout.kind, LayoutKind::bottom_only);
    EXPECT_EQ(parse({"--record", "s.txt", "--input", "t.txt"}).record, "s.txt") << "a replay may be recorded";
}

TEST(WindowOptions, UsageErrors)
{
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
        {{"--headless", "--frames", "5", "--record", "s.txt"}, "--record works only in the window"},
        {{"--headless", "--frames", "5", "--dump-window", "d"}, "--dump-window is for the window; use --dump"},
    };
    // clang-format on
    for (const auto& [arguments, message] : cases) {
        try {
            parse(arguments);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(arguments);
        } catch (const platform::UsageError& error) {
            EXPECT_EQ(std::string(error.what()).find(message), 0u) << error.what();
        }
    }
}

TEST(WindowOptions, HelpListsTheWindowsOptionsAndKeys)
{
    const std::string help = platform::help_text(platform::window_kind().help());
    for (const char* text : {"--layout NAME", "--swap", "--smooth-scale", "--fullscreen", "--pause-on-focus-loss",
                             "--config-dir DIR", "--record FILE", "F11, Alt+Enter", "F12", "Keypad 4 / Keypad 6",
                             "Return, Keypad Enter", "east (A on Nintendo pads)"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(help.find("--dump-window"), std::string::npos) << "an option for tests, not in the help";
}

}  // namespace
