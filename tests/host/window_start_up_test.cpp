// Start-up with the window's options: problems with them stop the run before the game starts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/start_up.hpp"
#include "scratch_folder.hpp"

namespace {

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
    const std::vector<const char*> arguments{"--sdmc", card.c_str(), "--record", record.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    calls = 0;
    EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err), platform::exit_usage);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(err.str().find("cannot write the recording " + record), std::string::npos) << err.str();
}

}  // namespace
