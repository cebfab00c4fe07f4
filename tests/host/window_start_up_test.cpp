// Start-up with the window's options: problems with them stop the run before the game starts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "environment_change.hpp"
#include "host/start_up.hpp"
#include "scratch_folder.hpp"
#include "window/window_kind.hpp"

namespace {

// Calls platform::start_handheld with the window kind and a command line, catching both output
// streams in strings, then checks the exit code and the messages. counting_game stands in for the
// game and raises calls, so a count of zero shows that start-up stopped first. The counter is
// shared by the whole file, so a test that checks it must reset it before the call.
int calls = 0;
int counting_game()
{
    ++calls;
    return 0;
}

TEST(WindowStartUp, ARecordingThatCannotBeWrittenStopsTheRunBeforeTheGame)
{
    ScratchFolder scratch;
    const std::string card = (scratch.path() / "card").string();
    const std::string record = (scratch.path() / "no-such-folder" / "session.txt").string();
    // The list holds bare pointers into card and record, so both strings must outlive the call.
    const std::vector<const char*> arguments{"--sdmc", card.c_str(), "--record", record.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    calls = 0;
    EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err, &platform::window_kind()), platform::exit_usage);
    EXPECT_EQ(calls, 0);
    // The message must name the path as it was given, so the user can see which option is wrong.
    EXPECT_NE(err.str().find("cannot write the recording " + record), std::string::npos) << err.str();
}

TEST(WindowStartUp, WithoutADisplayTheWindowSaysHowToRunHeadless)
{
    ScratchFolder scratch;
    const std::string card = (scratch.path() / "card").string();
    EnvironmentChange environment;
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    environment.set("SDL_VIDEODRIVER", nullptr);  // SDL would fall back to a driver that shows nothing
    const std::vector<const char*> arguments{"--sdmc", card.c_str(), "--frames", "1"};
    std::ostringstream out;
    std::ostringstream err;
    calls = 0;
    EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err, &platform::window_kind()),
              platform::exit_usage);
    EXPECT_NE(err.str().find("no display"), std::string::npos) << err.str();
    // The error must also offer a way to run without a display.
    EXPECT_NE(err.str().find("--headless --input FILE"), std::string::npos) << err.str();
    EXPECT_EQ(calls, 0);
}

TEST(WindowStartUp, HelpListsTheWindowsKeys)
{
    const std::vector<const char*> arguments{"--help"};
    std::ostringstream out;
    std::ostringstream err;
    // Help is a success: it gives 0 and goes to out, whereas the refusals above go to err.
    EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err, &platform::window_kind()), 0);
    EXPECT_NE(out.str().find("Window keys"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Screenshots (F12)"), std::string::npos) << out.str();
}

}  // namespace
