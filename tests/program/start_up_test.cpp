// Start-up around a stand-in game: exit statuses, what the game finds running, and shut-down.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "3ds.h"
#include "environment_change.hpp"
#include "image/png_file.hpp"
#include "program/start_up.hpp"
#include "render/canvas.hpp"
#include "scratch_folder.hpp"
#include "system/host.hpp"
#include "system/sdmc.hpp"

namespace {

// What the stand-in game saw.
struct GameRecord {
    int calls = 0;
    std::vector<u32> held;
    std::vector<u32> down;
    std::vector<u64> clock;
    std::filesystem::path sdmc_root;
};
// Shared between the games, which take no arguments, and the tests; SetUp clears it so that no
// test sees another's frames.
GameRecord record;

// A game that runs its loop, samples input, reads the clock, shows two plain screens and writes
// a file to the SD card, as the real one does.
int looping_game()
{
    ++record.calls;
    // Read while the game runs, because the root is empty again after shut-down.
    record.sdmc_root = platform::sdmc_root();
    // Each screen has one flat colour with its own blue byte, 0x33 on top and 0x66 below, so the
    // dump test can tell from one byte which screen a pixel came from.
    std::vector<std::uint32_t> top_pixels(400 * 240, 0x112233FF);
    std::vector<std::uint32_t> bottom_pixels(320 * 240, 0x445566FF);
    const platform::Canvas top{top_pixels.data(), 400, 240};
    const platform::Canvas bottom{bottom_pixels.data(), 320, 240};
    if (FILE* save = sdmc_fopen("/save.bin", "w+b")) {
        sdmc_fwrite("s", 1, 1, save);
        sdmc_fclose(save);
    }
    while (aptMainLoop()) {
        // hidKeysHeld and hidKeysDown report the latest scan, so the scan comes first in each
        // pass.
        hidScanInput();
        record.held.push_back(hidKeysHeld());
        record.down.push_back(hidKeysDown());
        record.clock.push_back(osGetTime());
        // Comes after the recording, so a frame that fails while being presented is still in the
        // record.
        platform::current_host().present(top, bottom);
    }
    return 0;
}

int throwing_game()
{
    ++record.calls;
    throw std::runtime_error("the game broke");
}

// Runs start-up with a game of the test's choice, both output streams captured and the card in a
// scratch folder.
class StartUpTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    std::ostringstream out;
    std::ostringstream err;

    void SetUp() override { record = {}; }

    int start(std::vector<std::string> arguments, platform::GameMain game = looping_game)
    {
        // Only the separate word --sdmc is recognised, not --sdmc=FOLDER. Without this default a
        // run would make its card in the user's data home.
        const bool names_sdmc = std::find(arguments.begin(), arguments.end(), "--sdmc") != arguments.end();
        if (!names_sdmc) arguments.insert(arguments.end(), {"--sdmc", (scratch.path() / "card").string()});
        std::vector<const char*> pointers;
        for (const auto& argument : arguments) pointers.push_back(argument.c_str());
        return platform::start_handheld(pointers, game, "9.8.7", out, err);
    }
    std::string script(const std::string& text) const
    {
        scratch.write("play.txt", text);
        return (scratch.path() / "play.txt").string();
    }
};

TEST_F(StartUpTest, HeadlessRunPlaysTheScriptWithItsSeed)
{
    // After the seed line come three frames: A, A with B, and a blank line, which is a frame with
    // nothing held. A is already down in the second frame, so only B is newly pressed there. The
    // clock stands at the seed throughout.
    EXPECT_EQ(start({"--headless", "--input", script("seed 77\nA\nA B\n\n")}), 0) << err.str();
    EXPECT_EQ(record.held, (std::vector<u32>{KEY_A, KEY_A | KEY_B, 0}));
    EXPECT_EQ(record.down, (std::vector<u32>{KEY_A, KEY_B, 0}));
    EXPECT_EQ(record.clock, (std::vector<u64>{77, 77, 77}));
    EXPECT_EQ(record.sdmc_root, scratch.path() / "card");
    EXPECT_EQ(scratch.read("card/save.bin"), "s") << "the game's files land in the SD folder";
    EXPECT_EQ(err.str(), "");
}

TEST_F(StartUpTest, SeedOptionWinsOverTheScriptAndFramesCutTheScriptShort)
{
    // The script alone would give five frames at clock 77; the options leave two at clock 5.
    EXPECT_EQ(start({"--headless", "--seed", "5", "--frames", "2", "--input", script("seed 77\n5* A\n")}), 0);
    EXPECT_EQ(record.clock, (std::vector<u64>{5, 5}));
}

TEST_F(StartUpTest, ServicesStopWhenTheGameReturns)
{
    ASSERT_EQ(start({"--headless", "--frames", "1", "--seed", "3"}), 0);
    EXPECT_FALSE(aptMainLoop());
    // A clock still fixed by the seed would read exactly 3, while the computer's time is far
    // larger.
    EXPECT_GT(osGetTime(), 3u) << "the clock is the computer's again";
    EXPECT_TRUE(platform::sdmc_root().empty());
    hidScanInput();
    EXPECT_EQ(hidKeysHeld(), 0u);
}

TEST_F(StartUpTest, AGameThatThrowsFailsWithItsMessageAndServicesStop)
{
    // The exception doesn't leave start-up: it becomes status 1 with its text on the error stream,
    // and the services are shut down on this path too.
    EXPECT_EQ(start({"--headless", "--frames", "1", "--seed", "3"}, throwing_game), 1);
    EXPECT_NE(err.str().find("the game broke"), std::string::npos) << err.str();
    EXPECT_FALSE(aptMainLoop());
    EXPECT_GT(osGetTime(), 3u);
}

TEST_F(StartUpTest, UsageErrorsStopBeforeTheGame)
{
    // The second line is the bad one, as x 400 lies beyond the 320-pixel bottom screen, so the
    // message must carry ":2:". The last case reuses this file as an SD folder that is not a
    // folder.
    const std::string bad_script = script("A\n2* A 400,1\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "TESSERAVOLTIX_2DS: unknown option '--frobnicate'\nUsage: TESSERAVOLTIX_2DS"},
        {{"--headless"}, "--headless needs --input FILE or --frames N"},
        {{"--headless", "--input", bad_script}, bad_script + ":2: the touch 400,1 is outside the bottom screen"},
        {{"--headless", "--input", (scratch.path() / "absent.txt").string()}, "absent.txt: cannot read"},
        {{"--headless", "--frames", "1", "--sdmc", bad_script}, "cannot use " + bad_script + " as the SD folder"},
    };
    for (const auto& [arguments, message] : cases) {
        // Emptied for each case, so an earlier message can't satisfy a later check.
        err.str("");
        EXPECT_EQ(start(arguments), 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(StartUpTest, HelpAndVersionPrintAndRunNothing)
{
    EXPECT_EQ(start({"--version"}), 0);
    EXPECT_EQ(out.str(), "TESSERAVOLTIX_2DS 9.8.7\n");
    out.str("");
    EXPECT_EQ(start({"--help"}), 0);
    EXPECT_NE(out.str().find("--dump-frames LIST"), std::string::npos);
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(err.str(), "");
}

TEST_F(StartUpTest, DumpsTheHandheldFrames)
{
    const auto dumps = scratch.path() / "dumps";
    ASSERT_EQ(start({"--headless", "--frames", "3", "--dump", dumps.string(), "--dump-frames", "2-3"}), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dumps / "frame-000001.png"));
    EXPECT_TRUE(std::filesystem::exists(dumps / "frame-000002.png"));
    const auto image = platform::read_png(dumps / "frame-000003.png");
    // The two screens of 240 rows are stacked into 480. Asserted before any pixel is read, to keep
    // the indexes below in range.
    ASSERT_EQ(image.width * image.height, 400 * 480);
    // Rows follow one another at four bytes a pixel, red first: pixel 40,240 starts at (240 * 400
    // + 40) * 4 = 384160, and [2] is its blue byte.
    const auto pixel = [&](int x, int y) { return &image.bytes[(static_cast<size_t>(y) * 400 + x) * 4]; };
    EXPECT_EQ(pixel(0, 0)[2], 0x33);
    // The bottom screen is centred under the wider top one, with (400 - 320) / 2 = 40 columns on
    // each side: column 40 is its first, column 39 the last of the black margin.
    EXPECT_EQ(pixel(40, 240)[2], 0x66);
    EXPECT_EQ(pixel(39, 240)[2], 0x00);
}

TEST_F(StartUpTest, AFrameThatCannotBeWrittenFailsTheRun)
{
    const auto dumps = scratch.path() / "dumps";
    // A folder that already has the second frame's name makes that write fail, while the first
    // frame can still be written.
    std::filesystem::create_directories(dumps / "frame-000002.png");
    EXPECT_EQ(start({"--headless", "--frames", "5", "--dump", dumps.string()}), 1);
    EXPECT_EQ(record.held.size(), 2u) << "the run ends after the frame that failed";
    EXPECT_NE(err.str().find("cannot write the frame"), std::string::npos) << err.str();

    scratch.write("file", "x");
    err.str("");
    EXPECT_EQ(start({"--headless", "--frames", "1", "--dump", (scratch.path() / "file").string()}), 1);
    EXPECT_NE(err.str().find("cannot make the dump folder"), std::string::npos) << err.str();
}

// A file size limit for the process (RLIMIT_FSIZE) stands in for a full disk: writes past it fail.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        // Only the soft limit drops. The hard one is kept, since a process without privileges
        // could not raise it again in the destructor.
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        // The limit is lifted while the signal is still ignored, so no write can meet the low
        // limit with the old handler back.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(StartUpTest, AFrameCutShortByAFullDiskIsRemovedNotLeftEmpty)
{
    const auto whole = scratch.path() / "whole";
    ASSERT_EQ(start({"--headless", "--frames", "1", "--dump", whole.string()}), 0) << err.str();
    const auto frame_size = std::filesystem::file_size(whole / "frame-000001.png");
    // Keeps half the size at one byte or more, so the single byte the game saves to its card still
    // fits under the limit.
    ASSERT_GT(frame_size, 2u);
    err.str("");

    const auto dumps = scratch.path() / "dumps";
    // Declared outside the block because the limit covers the whole process and has to be gone
    // before the checks run.
    int status = 0;
    {
        const FullDisk full(frame_size / 2);  // the disk fills halfway through the first frame
        status = start({"--headless", "--frames", "3", "--dump", dumps.string()});
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str().find("cannot write the frame " + (dumps / "frame-000001.png").string()), std::string::npos)
        << err.str();
    EXPECT_TRUE(std::filesystem::is_empty(dumps)) << "a cut frame was left behind";
}

TEST_F(StartUpTest, DefaultSdFolderIsMadeInTheDataHome)
{
    EnvironmentChange environment;
    environment.set("XDG_DATA_HOME", (scratch.path() / "data").c_str());
    // Passed to start_handheld directly, as the fixture's start would add --sdmc and the default
    // folder would not be used.
    std::vector<const char*> arguments{"--headless", "--frames", "1"};
    ASSERT_EQ(platform::start_handheld(arguments, looping_game, "1", out, err), 0) << err.str();
    EXPECT_EQ(record.sdmc_root, scratch.path() / "data" / "tesseravoltix" / "sdmc");
    EXPECT_EQ(scratch.read("data/tesseravoltix/sdmc/save.bin"), "s");
}

TEST_F(StartUpTest, WithoutAWindowOnlyHeadlessRuns)
{
    EXPECT_EQ(start({"--frames", "1"}), 2);
    EXPECT_NE(err.str().find("no window"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--headless --input FILE"), std::string::npos) << err.str();
    EXPECT_EQ(record.calls, 0);
    // Dropped so that the search below sees only the text printed by --help.
    out.str("");
    EXPECT_EQ(start({"--help"}), 0);
    EXPECT_EQ(out.str().find("Window keys"), std::string::npos);
}

}  // namespace
