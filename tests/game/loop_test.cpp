// The frame loop: the game's state rules after every frame of a long random run, and the game's
// own main played from start-up to SELECT.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>

#include "case_names.hpp"
#include "game_rules.hpp"
#include "game_steps.hpp"
#include "random_player.hpp"
#include "system/clock.hpp"

int tesseravoltix_game_main();

namespace {

using namespace game_steps;
using platform::InputSample;
using testing_support::GameHarness;
using testing_support::keys;
using testing_support::PrintTo;
using testing_support::read_bytes;
using testing_support::touch;

TEST(FrameLoop, StateRulesHoldAfterEveryFrameOfALongRandomRun)
{
    GameHarness game;
    testing_support::write_bytes(game.save_file(), progress_bytes(45, 8));
    game.start(20240611);
    ASSERT_EQ(testing_support::broken_game_rule(false), "") << "after start-up";

    testing_support::RandomPlayer player(987654321u);
    bool puzzle_seen = false;
    int menu_frames = 0, frames_in_play = 0, solved_frames = 0, drag_frames = 0, page_turns = 0;
    int previous_page = page_courante;
    for (int frame = 0; frame < 5000; ++frame) {
        game.frame(player.next());
        puzzle_seen = puzzle_seen || game_mode;
        menu_frames += menu_mode;
        frames_in_play += game_mode && !victory;
        solved_frames += game_mode && victory;
        drag_frames += game_mode && held_mode;
        page_turns += page_courante != previous_page;
        previous_page = page_courante;
        ASSERT_EQ(testing_support::broken_game_rule(puzzle_seen), "") << "frame " << frame;
    }

    // The run went through every part of the game.
    EXPECT_GT(menu_frames, 500);
    EXPECT_GT(frames_in_play, 1000);
    EXPECT_GT(solved_frames, 10);
    EXPECT_GT(drag_frames, 300);
    EXPECT_GE(player.solves_finished(), 5);
    EXPECT_GT(page_turns, 30);
    EXPECT_EQ(finished_count(), succes);
}

// A host that plays through the game's own main: opens the picture under the cursor, restores it
// with drags worked out from the live board, waits for the win, then presses SELECT.
class SolvingHost final : public platform::Host {
public:
    bool keep_running() override
    {
        ++loop_tests_;
        return true;
    }

    InputSample sample_input() override
    {
        ++samples_;
        const InputSample sample = choose();
        last_ = sample;
        return sample;
    }

    void present(const platform::Canvas&, const platform::Canvas&) override { ++presents_; }

    int samples_ = 0;
    int presents_ = 0;
    int loop_tests_ = 0;
    bool saw_victory_ = false;

private:
    InputSample choose()
    {
        if (saw_victory_) return keys(KEY_SELECT);
        if (menu_mode) return last_.keys & KEY_A ? keys(0) : keys(KEY_A);
        if (victory) {
            saw_victory_ = true;
            return keys(0);
        }
        if (samples_ > 1000) return keys(KEY_SELECT);  // gave up: the test fails on the save
        if (moves_.empty()) plan_next_move();
        const InputSample sample = moves_.front();
        moves_.pop_front();
        return sample;
    }

    // One drag: the column that belongs at the first wrong place is taken there.
    void plan_next_move()
    {
        const Board board = player_board();
        const Board solution = solution_board();
        for (int target = 0; target < 15; ++target) {
            if (column_of(board, target) == column_of(solution, target)) continue;
            for (int source = target + 1; source < 15; ++source) {
                if (column_of(board, source) != column_of(solution, target)) continue;
                moves_ = {touch(board_x(source), board_y), touch(board_x(target), board_y), {}};
                return;
            }
        }
        moves_ = {{}};  // nothing to move: an idle frame runs the victory check
    }

    std::deque<InputSample> moves_;
    InputSample last_;
};

TEST(GameMain, PlaysAPictureThroughTheRealLoopAndSavesIt)
{
    GameHarness game;  // fresh state and an SD folder; the game's own main does the start-up
    SolvingHost host;
    platform::install_host(&host);
    platform::fix_clock(424242);

    EXPECT_EQ(tesseravoltix_game_main(), 0);

    EXPECT_TRUE(host.saw_victory_);
    EXPECT_TRUE(Level[0].finished);
    const auto saved = read_bytes(game.save_file());
    ASSERT_EQ(saved.size(), 162u);
    EXPECT_EQ(finished_byte(saved, 0), 1);
    EXPECT_EQ(host.loop_tests_, host.samples_) << "every pass asked the system first";
    EXPECT_EQ(host.presents_, host.samples_ - 1) << "SELECT's frame is not drawn";
    EXPECT_GT(host.samples_, 5);
}

// Runs a fixed list of samples, one per pass, as long as the system lets it.
class ScriptHost final : public platform::Host {
public:
    ScriptHost(std::vector<InputSample> script, int passes_allowed)
        : script_(std::move(script)), passes_allowed_(passes_allowed)
    {
    }
    bool keep_running() override { return passes_allowed_-- > 0; }
    InputSample sample_input() override
    {
        const InputSample sample = samples_ < static_cast<int>(script_.size()) ? script_[samples_] : InputSample{};
        ++samples_;
        return sample;
    }
    void present(const platform::Canvas&, const platform::Canvas&) override { ++presents_; }

    int samples_ = 0;
    int presents_ = 0;

private:
    std::vector<InputSample> script_;
    int passes_allowed_;
};

struct LoopEndCase {
    std::string name;
    std::vector<InputSample> script;
    int passes_allowed;
    int samples;   // input steps run
    int presents;  // frames shown
    bool in_game;  // game_mode at the end
};

class LoopEnd : public ::testing::TestWithParam<LoopEndCase> {};

TEST_P(LoopEnd, EndsWhereTheSystemOrSelectSays)
{
    const LoopEndCase c = GetParam();
    GameHarness game;
    ScriptHost host(c.script, c.passes_allowed);
    platform::install_host(&host);
    platform::fix_clock(99);

    EXPECT_EQ(tesseravoltix_game_main(), 0);
    EXPECT_EQ(host.samples_, c.samples);
    EXPECT_EQ(host.presents_, c.presents);
    EXPECT_EQ(game_mode, c.in_game);
    EXPECT_EQ(read_bytes(game.save_file()), testing_support::first_run_save_bytes()) << "start-up made the file";
}

const InputSample select_key = keys(KEY_SELECT);

INSTANTIATE_TEST_SUITE_P(
    Ends, LoopEnd,
    ::testing::Values(
        LoopEndCase{"CloseBeforeTheFirstFrame", {}, 0, 0, 0, false},
        LoopEndCase{"CloseAfterThreeFrames", {}, 3, 3, 3, false},
        LoopEndCase{"CloseInAPuzzle", {keys(KEY_A)}, 2, 2, 2, true},
        LoopEndCase{"SelectInTheFirstSample", {select_key}, 100, 1, 0, false},
        LoopEndCase{"SelectInTheMenu", {{}, {}, select_key}, 100, 3, 2, false},
        LoopEndCase{"SelectWithTheKeyThatOpensAPuzzle", {{}, keys(KEY_SELECT | KEY_A)}, 100, 2, 1, true},
        LoopEndCase{
            "SelectInAPuzzle", {keys(KEY_A), {}, touch(100, 100), touch(100, 100, KEY_SELECT)}, 100, 4, 3, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
