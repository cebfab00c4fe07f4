// Start-up with the window's options: problems with them stop the run before the game starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "environment_change.hpp"
#include "program/host_kinds.hpp"
#include "program/start_up.hpp"
#include "scratch_folder.hpp"
#include "window/core/session_recorder.hpp"

namespace {

// Runs start_handheld with option lists that must end before the game does, and checks the exit
// status, the text written to the two streams and, for refused options, that the game function was
// not entered. The tests share this counter, so those that check it set it back to zero before the
// call. Scratch folders hold the SD card and recording paths, which keeps each test's files apart.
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
    EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err, platform::host_kinds()),
              platform::exit_usage);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(err.str().find("cannot write the recording " + record), std::string::npos) << err.str();
}

TEST(WindowStartUp, WithoutADisplayTheWindowSaysHowToRunHeadless)
{
    ScratchFolder scratch;
    const std::string card = (scratch.path() / "card").string();
    EnvironmentChange environment;
    // DISPLAY names an X server and WAYLAND_DISPLAY a Wayland one; with either left in place, a
    // run on a desktop could find a display and never reach the message.
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    environment.set("SDL_VIDEODRIVER", nullptr);  // SDL would fall back to a driver that shows nothing
    const std::vector<const char*> arguments{"--sdmc", card.c_str(), "--frames", "1"};
    std::ostringstream out;
    std::ostringstream err;
    calls = 0;
    EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err, platform::host_kinds()),
              platform::exit_usage);
    EXPECT_NE(err.str().find("no display"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--headless --input FILE"), std::string::npos) << err.str();
    EXPECT_EQ(calls, 0);
}

TEST(WindowStartUp, HelpListsTheWindowsKeys)
{
    const std::vector<const char*> arguments{"--help"};
    std::ostringstream out;
    std::ostringstream err;
    // Help counts as success: status 0 rather than exit_usage, with the text on out, not err.
    EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err, platform::host_kinds()), 0);
    EXPECT_NE(out.str().find("Window keys"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Screenshots (F12)"), std::string::npos) << out.str();
}

// The SD folder is the game's: a recording there (over the progress file, say) is refused before
// anything is touched, and so is a place the recording's temp file cannot be made in.
TEST(WindowStartUp, ARecordingIntoTheSdFolderOrThroughALinkIsRefused)
{
    ScratchFolder scratch;
    const auto card = scratch.path() / "card";
    std::filesystem::create_directories(card);
    scratch.write("card/TESSERAVOLTIX_2DS.sav", "progress");
    std::filesystem::create_symlink(card, scratch.path() / "card-link");
    scratch.write("target", "kept");
    const std::string session = (scratch.path() / "session.txt").string();
    // A link already sits where the temp file would be made. Opening it for plain writing would
    // follow it and overwrite "kept" in target; "File exists" is the system's answer when a file
    // must be newly created.
    std::filesystem::create_symlink(scratch.path() / "target", platform::recording_temp_file(session));
    struct Case {
        std::string record;
        std::string why;
    };
    // The second case reaches the card through a link, so comparing path text would miss it; the
    // third names a subfolder that does not exist. The card itself is also a folder, yet the SD
    // reason is expected first.
    const Case cases[] = {
        {(card / "TESSERAVOLTIX_2DS.sav").string(), "it is in the SD folder"},
        {(scratch.path() / "card-link" / "TESSERAVOLTIX_2DS.sav").string(), "it is in the SD folder"},
        {(card / "sub" / "session.txt").string(), "it is in the SD folder"},
        {card.string(), "it is in the SD folder"},
        {scratch.path().string(), "it is a folder"},
        {session, "File exists"},
    };
    for (const auto& [record, why] : cases) {
        // Kept in a named string because c_str() on a temporary would dangle before the call.
        const std::string card_name = card.string();
        const std::vector<const char*> arguments{"--sdmc", card_name.c_str(), "--record", record.c_str()};
        std::ostringstream out;
        std::ostringstream err;
        calls = 0;
        EXPECT_EQ(platform::start_handheld(arguments, counting_game, "1", out, err, platform::host_kinds()),
                  platform::exit_usage)
            << record;
        EXPECT_EQ(calls, 0);
        EXPECT_NE(err.str().find("cannot write the recording " + record + ": " + why), std::string::npos) << err.str();
    }
    // Read after all six cases, so a write by any of them that changed either file shows here.
    EXPECT_EQ(scratch.read("card/TESSERAVOLTIX_2DS.sav"), "progress");
    EXPECT_EQ(scratch.read("target"), "kept");
}

}  // namespace
