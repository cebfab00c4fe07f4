// --no-draw: the real game played headless from one script, drawn and not drawn, must end in the
// same state with the same progress file after the same number of frames; only the pixels differ.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "headless/headless_host.hpp"
#include "host/game_globals.hpp"
#include "host/input_script.hpp"
#include "host/options.hpp"
#include "niveau.h"
#include "program/start_up.hpp"
#include "render/draw_capture.hpp"
#include "scratch_folder.hpp"
#include "system/host.hpp"
#include "variables.h"

// Records one input session in-process, writes it out as a script and plays that script twice
// through the normal start-up, with and without --no-draw. The game keeps its state in globals, so
// run_program resets them before a run, and recording_game copies them and the host's counters
// into the shared outcome as the game returns. run_program adds the exit status and progress file
// and returns a copy, which the second run can't overwrite. The remaining tests cover the option's
// parsing and help.
int tesseravoltix_game_main();

namespace {

using platform::InputSample;
using testing_support::keys;
using testing_support::touch;

// Starts the in-process session and also goes into the script, so the recorded moves meet the same
// boards when replayed.
constexpr std::uint64_t seed = 31337;

// The game's state at the end of a run, as far as play can tell.
struct GameState {
    bool menu = false, game = false, solved = false, holding = false, previewing = false;
    int page = 0, cursor = 0, picture = 0, solved_count = 0, preview_left = 0;
    std::array<u16, 225> board{}, solution{};
    std::vector<int> flags;  // unlocked, finished, allowed, selected of every picture

    friend bool operator==(const GameState&, const GameState&) = default;
};

GameState current_game_state()
{
    GameState state;
    state.menu = menu_mode;
    state.game = game_mode;
    state.solved = victory;
    state.holding = held_mode;
    state.previewing = pressed;
    state.page = page_courante;
    state.cursor = selected;
    state.picture = niveau_courant;
    state.solved_count = succes;
    state.preview_left = timing;
    // std::copy checks no bounds, so neither game array may hold more than the 225 cells of its
    // destination.
    std::copy(std::begin(level_courant_bottom), std::end(level_courant_bottom), state.board.begin());
    std::copy(std::begin(level_courant_top), std::end(level_courant_top), state.solution.begin());
    for (const images& picture : Level)
        state.flags.insert(state.flags.end(), {picture.unlocked, picture.finished, picture.allowed, picture.selected});
    return state;
}

bool all_black(const platform::Canvas& image)
{
    // 0x000000FF is opaque black, with alpha in the low byte. An image without pixels counts as
    // black.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != 0x000000FFu) return false;
    return true;
}

// What a run left behind, read as the game returns, while its host is still installed.
struct RunOutcome {
    int status = -1;
    std::uint64_t passes = 0;
    std::uint64_t presented = 0;
    bool black_screens = false;
    std::size_t frames_drawn = 0;  // frames the renderer drew, seen through its capture
    GameState state;
    std::vector<std::uint8_t> progress_file;
};
// The game function takes no arguments and returns only a status, so its findings travel through
// this variable.
RunOutcome outcome;

int recording_game()
{
    std::vector<platform::CapturedFrame> frames;
    platform::capture_frames(&frames);
    const int status = tesseravoltix_game_main();
    // Must come before the local vector goes away, or the renderer would keep a pointer to a dead
    // object.
    platform::capture_frames(nullptr);
    outcome.frames_drawn = frames.size();
    const auto& host = dynamic_cast<const platform::HeadlessHost&>(platform::current_host());
    outcome.passes = host.pass();
    outcome.presented = host.frames_presented();
    outcome.black_screens = all_black(host.last_frame());
    outcome.state = current_game_state();
    return status;
}

RunOutcome run_program(std::vector<std::string> arguments, const std::filesystem::path& card)
{
    platform::reset_game_globals();  // as at the start of a process
    outcome = {};
    arguments.insert(arguments.end(), {"--sdmc", card.string()});
    // The pointers refer to the strings in arguments, so the --sdmc pair goes in first: growing
    // that vector later could move the strings.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out, err;
    outcome.status = platform::start_handheld(argv, recording_game, "test", out, err);
    outcome.progress_file = testing_support::read_bytes(card / "TESSERAVOLTIX_2DS.sav");
    return outcome;
}

// Played in-process to know the boards: a MEDIUM picture with its preview held (the preview's
// time is counted down while the top screen is drawn), solved; the first picture solved; then
// another MEDIUM picture, left mid-drag with its preview on.
std::vector<InputSample> session()
{
    testing_support::GameHarness game;
    game.start(seed);
    std::vector<InputSample> samples;
    // Each sample goes to the live game and then into the list, so the list has one entry for
    // every frame played.
    const auto play = [&](InputSample sample, int times = 1) {
        for (int n = 0; n < times; ++n) {
            game.frame(sample);
            samples.push_back(sample);
        }
    };
    // Cells lie three to a row, 70 pixels apart: cell 4 is column 1, row 1, touched at 170,123.
    // The empty frame after each touch lifts the pen, so the second tap is a new press.
    const auto open = [&](int cell) {
        for (int tap = 0; tap < 2; ++tap) {
            play(touch(100 + 70 * (cell % 3), 53 + 70 * (cell / 3)));
            play({});
        }
    };
    for (const int picture : {3, 0}) {
        open(picture);
        play(keys(KEY_L), 40);
        play({});
        // The moves are fetched once, after the picture is open, since they depend on the board in
        // play.
        for (const InputSample& move : testing_support::solving_moves()) play(move);
        play({}, 3);
        play(keys(KEY_A));
        play({});
    }
    open(4);
    play(keys(KEY_L), 25);
    play(touch(60, 100, KEY_L));
    // The pen stays down at 250,100 and no empty sample follows, so the recording stops with the
    // drag unfinished.
    play(touch(250, 100, KEY_L), 5);
    EXPECT_EQ(succes, 2) << "the session should solve two pictures";
    EXPECT_TRUE(held_mode && timing < 240) << "and end mid-drag with some preview spent";
    return samples;
}

TEST(NoDraw, EndsInTheSameStateAndProgressAsADrawnRun)
{
    ScratchFolder scratch;
    const auto script_file = scratch.path() / "session.txt";
    const std::vector<InputSample> samples = session();
    scratch.write("session.txt", platform::write_input_script({samples, seed}));
    // Each run gets its own card, so the second can't start from the progress the first one saved.
    std::filesystem::create_directories(scratch.path() / "drawn");
    std::filesystem::create_directories(scratch.path() / "not-drawn");

    const RunOutcome drawn = run_program({"--headless", "--input", script_file.string()}, scratch.path() / "drawn");
    const RunOutcome not_drawn =
        run_program({"--headless", "--no-draw", "--input", script_file.string()}, scratch.path() / "not-drawn");

    ASSERT_EQ(drawn.status, 0);
    ASSERT_EQ(not_drawn.status, 0);
    // One pass per sample shows that the script was played to its end; two runs that both stopped
    // early could also agree.
    EXPECT_EQ(drawn.passes, samples.size());
    EXPECT_EQ(not_drawn.passes, drawn.passes);
    EXPECT_EQ(not_drawn.presented, drawn.presented);
    EXPECT_EQ(not_drawn.progress_file, drawn.progress_file);
    EXPECT_NE(drawn.progress_file, testing_support::first_run_save_bytes()) << "the session made progress";
    EXPECT_TRUE(not_drawn.state == drawn.state)
        << "timing " << not_drawn.state.preview_left << " against " << drawn.state.preview_left;
    // With the equality above, this shows that the preview's countdown also ran in the run without
    // drawing.
    EXPECT_LT(drawn.state.preview_left, 240);
    EXPECT_FALSE(drawn.black_screens) << "a drawn run shows the game";
    EXPECT_TRUE(not_drawn.black_screens) << "no pixel reached the host";
    // Each pass gives two captured frames, one for each of the handheld's screens.
    EXPECT_EQ(drawn.frames_drawn, 2 * samples.size());
    EXPECT_EQ(not_drawn.frames_drawn, 0u) << "the renderer drew no frame";
}

platform::Options parsed(std::vector<const char*> arguments)
{
    return platform::parse_options(arguments, platform::headless_only());
}

TEST(NoDrawOption, NeedsAHeadlessRunWithoutDumps)
{
    EXPECT_TRUE(parsed({"--headless", "--frames", "5", "--no-draw"}).no_draw);
    EXPECT_FALSE(parsed({"--headless", "--frames", "5"}).no_draw);
    EXPECT_THROW(parsed({"--headless", "--frames", "5", "--no-draw", "--dump", "frames"}), platform::UsageError);
    EXPECT_THROW(parsed({"--frames", "5", "--no-draw"}), platform::UsageError);
    EXPECT_THROW(parsed({"--headless", "--frames", "5", "--no-draw=yes"}), platform::UsageError);
}

TEST(NoDrawOption, WithDumpIsAUsageErrorBeforeAnyFrame)
{
    ScratchFolder scratch;
    const std::string dump = (scratch.path() / "frames").string();
    const std::vector<const char*> arguments{"--headless", "--frames", "3", "--no-draw", "--dump", dump.c_str()};
    std::ostringstream out, err;
    int games = 0;
    // A lambda without captures can become a plain function pointer. Using a static needs no
    // capture, so the lambda can still count its calls in the local games.
    static int* counter = nullptr;
    counter = &games;
    const int status = platform::start_handheld(
        arguments, [] { return ++*counter, 0; }, "test", out, err);
    EXPECT_EQ(status, platform::exit_usage);
    EXPECT_EQ(games, 0);
    EXPECT_NE(err.str().find("--no-draw"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST(NoDrawOption, HelpSaysFramesAreNotRendered)
{
    const std::string help = platform::help_text(platform::headless_only());
    const auto option = help.find("--no-draw");
    ASSERT_NE(option, std::string::npos);
    // Both words are searched for from the option's position onwards, so text before it can't
    // satisfy the check.
    EXPECT_NE(help.find("not", option), std::string::npos);
    EXPECT_NE(help.find("rendered", option), std::string::npos);
}

}  // namespace
