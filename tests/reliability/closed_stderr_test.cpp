// The real program with a standard error no one reads any more (`... 2>&1 | head -c1` once head
// has gone): every message it writes fails, and the run goes on to its end as if it had been read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "scratch_folder.hpp"
#ifdef TESSERAVOLTIX_WINDOW
#include "virtual_display.hpp"
#endif

namespace {

namespace fs = std::filesystem;

// The program run by a shell whose standard error goes into a FIFO that was open for reading
// only until the writer was open: no reader is left, so the first message the program writes
// fails with EPIPE (or SIGPIPE) every time, not by a race with a reader that goes away.
testing_support::ProcessEnd run_with_unread_stderr(const ScratchFolder& place, const std::vector<std::string>& command,
                                                   const std::vector<std::string>& environment = {})
{
    std::string line = "exec";
    // An ARM program goes behind the emulator the suite runs under, as run_process would put it.
    for (const auto& argument : testing_support::command_to_start(command)) line += " '" + argument + "'";
    const std::string script = "mkfifo \"$1\" && exec 3<>\"$1\" 4>\"$1\" 3<&- && " + line + " 2>&4 4>&-";
    return testing_support::run_process({"/bin/sh", "-c", script, "sh", (place / "stderr").string()}, environment);
}

TEST(UnreadStandardError, AHeadlessRunWithAMessagePlaysToItsEnd)
{
    ScratchFolder place;
    fs::create_directories(place / "card" / "TESSERAVOLTIX_2DS.sav");  // a message at start: it cannot be read
    const auto end = run_with_unread_stderr(place, {TESSERAVOLTIX_PROGRAM, "--headless", "--frames", "3", "--dump",
                                                    (place / "frames").string(), "--sdmc", (place / "card").string()});
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exit_status, 0);
    EXPECT_TRUE(fs::exists(place / "frames" / "frame-000003.png")) << "the run went on after the message";
    EXPECT_FALSE(fs::exists(place / "card" / "TESSERAVOLTIX_2DS.lock"));
}

#ifdef TESSERAVOLTIX_WINDOW
TEST(UnreadStandardError, AWindowRunWritesItsRecordingAndLeavesNothingBehind)
{
    VirtualDisplay display;
    if (!display.start()) GTEST_SKIP() << "Xvfb (Debian package xvfb) is not installed or did not start";
    ScratchFolder place;
    fs::create_directories(place / "config");
    place.write("config/keys.ini", "A = NoSuchKey\n");  // a message as the window opens
    place.write("session.txt", "an older recording\n");
    const auto end = run_with_unread_stderr(
        place,
        {TESSERAVOLTIX_PROGRAM, "--frames", "5", "--seed", "7", "--record", (place / "session.txt").string(), "--sdmc",
         (place / "card").string(), "--config-dir", (place / "config").string()},
        {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exit_status, 0);
    const std::string recording = place.read("session.txt");
    EXPECT_NE(recording.find("\nseed 7\n5*"), std::string::npos) << "the five passes recorded: " << recording;
    for (const auto& entry : fs::directory_iterator(place.path()))
        EXPECT_FALSE(entry.path().extension() == ".part") << entry.path() << " left behind";
    EXPECT_FALSE(fs::exists(place / "card" / "TESSERAVOLTIX_2DS.lock"));
}
#endif

}  // namespace
