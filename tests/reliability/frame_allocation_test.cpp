// The frame loop allocates nothing: the game's own main plays a session of menu and puzzle
// frames twice, and the heap is counted over the second time, when every text it draws has been
// drawn once. A save is the one exception: it opens a file, and gives all of it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "3ds.h"
#include "game_harness.hpp"
#include "heap_counter.hpp"
#include "system/clock.hpp"
#include "variables.h"

int tesseravoltix_game_main();

namespace {

using platform::InputSample;
using testing_support::heap_count;
using testing_support::HeapCount;
using testing_support::keys;
using testing_support::touch;

// Builds a session frame by frame.
class Session {
public:
    Session& idle(int frames = 1) { return hold({}, frames); }
    Session& hold(InputSample sample, int frames)
    {
        frames_.insert(frames_.end(), frames, sample);
        return *this;
    }
    Session& press(std::uint32_t key) { return hold(keys(key), 2).idle(2); }
    Session& press(std::uint32_t key, int times)
    {
        for (int n = 0; n < times; ++n) press(key);
        return *this;
    }
    // Picks board column `from` up, slides it to `to` a pixel at a time, and lets go.
    Session& drag(int from, int to)
    {
        const int from_x = 48 + 16 * from, to_x = 48 + 16 * to;
        const int step = from_x < to_x ? 1 : -1;
        for (int x = from_x; x != to_x; x += step) hold(touch(x, 100 + (x % 30)), 1);
        return hold(touch(to_x, 120), 3).idle(2);
    }
    Session& drags(int count)
    {
        for (int n = 0; n < count; ++n) drag((n * 7) % 15, (n * 11 + 4) % 15);
        return *this;
    }
    const std::vector<InputSample>& frames() const { return frames_; }

private:
    std::vector<InputSample> frames_;
};

// Every page forward and back, the cursor round the grid, then a puzzle of each difficulty with
// drags, the solution shown (L and R), a new shuffle (Y), and back (B). Ends where it began.
std::vector<InputSample> menu_and_play_session()
{
    Session session;
    session.idle(5).press(KEY_R, 8).press(KEY_L, 8);
    session.press(KEY_DRIGHT, 2).press(KEY_DDOWN, 2).press(KEY_DLEFT, 2).press(KEY_DUP, 2);
    session.hold(touch(173, 53), 2).idle(3).hold(touch(103, 53), 2).idle(3);  // cell 1, then cell 0
    for (int down = 0; down < 3; ++down) {                                    // EASY, MEDIUM and HARD: cells 0, 3 and 6
        session.press(KEY_A).drags(12).hold(keys(KEY_L), 40).idle(5).hold(keys(KEY_R), 300).idle(5);
        session.press(KEY_Y).drags(6).press(KEY_B).press(KEY_DDOWN);
    }
    session.press(KEY_DUP, 2).idle(10);
    return session.frames();
}

// Plays a script through the game's loop and counts the heap from pass `count_from` + 1 to the end.
class CountingHost final : public platform::Host {
public:
    CountingHost(std::vector<InputSample> script, std::size_t count_from)
        : script_(std::move(script)), count_from_(count_from)
    {
    }

    bool keep_running() override
    {
        if (pass_ == 0) first_pass_ = heap_count();
        if (pass_ == count_from_) counting_start_ = heap_count();
        if (pass_ > count_from_) count_frame();
        if (pass_ == script_.size()) {
            counting_end_ = heap_count();
            return false;
        }
        ++pass_;
        return true;
    }
    InputSample sample_input() override { return script_[pass_ - 1]; }
    void present(const platform::Canvas&, const platform::Canvas&) override {}

    std::uint64_t allocations() const { return counting_end_.allocations - counting_start_.allocations; }
    std::uint64_t allocations_before_counting() const { return counting_start_.allocations - first_pass_.allocations; }
    int menu_frames = 0, puzzle_frames = 0, drag_frames = 0, preview_frames = 0, solved_frames = 0;

private:
    void count_frame()
    {
        menu_frames += menu_mode;
        puzzle_frames += game_mode;
        drag_frames += game_mode && held_mode;
        preview_frames += game_mode && pressed;
        solved_frames += victory;
    }

    std::vector<InputSample> script_;
    std::size_t count_from_;
    std::size_t pass_ = 0;
    HeapCount first_pass_, counting_start_, counting_end_;
};

TEST(FrameLoop, MenuAndPlayAllocateNothingOnceTheirTextsHaveBeenDrawn)
{
    testing_support::GameHarness game;  // fresh state and SD folder; the game's main starts itself
    const std::vector<InputSample> session = menu_and_play_session();
    std::vector<InputSample> script = session;
    script.insert(script.end(), session.begin(), session.end());
    CountingHost host(script, session.size());
    platform::install_host(&host);
    platform::fix_clock(7);

    ASSERT_EQ(tesseravoltix_game_main(), 0);

    EXPECT_EQ(host.allocations(), 0u) << "heap allocations in " << session.size() << " frames";
    EXPECT_GT(host.allocations_before_counting(), 0u) << "the first time through, the glyphs are made";
    // The counted frames went through the menu and all of play, and solved nothing (no save).
    EXPECT_GT(host.menu_frames, 100);
    EXPECT_GT(host.puzzle_frames, 1000);
    EXPECT_GT(host.drag_frames, 500);
    EXPECT_GT(host.preview_frames, 300);
    EXPECT_EQ(host.solved_frames, 0);
}

TEST(FrameLoop, TheFrameThatSavesGivesBackEverythingItTook)
{
    testing_support::GameHarness game;
    game.start(7);
    game.frame(keys(KEY_A));  // a first solve draws the overlay's words once
    for (const auto& sample : testing_support::solving_moves()) game.frame(sample);
    ASSERT_TRUE(victory);
    game.frames(2, keys(KEY_A));  // back to the menu, then the same picture again
    game.frame();
    game.frame(keys(KEY_A));
    ASSERT_TRUE(game_mode && !victory);
    const std::vector<InputSample> moves = testing_support::solving_moves();
    ASSERT_FALSE(moves.empty());
    for (std::size_t n = 0; n + 1 < moves.size(); ++n) game.frame(moves[n]);
    ASSERT_FALSE(victory);

    game.host().push(moves.back());  // the last release: the victory check saves the progress
    const HeapCount before = heap_count();
    const std::size_t bytes_before = testing_support::live_heap_bytes();
    ManageInput();
    printTop();
    printBottom();
    sf2d_swapbuffers();
    const HeapCount after = heap_count();
    const std::size_t bytes_after = testing_support::live_heap_bytes();

    ASSERT_TRUE(victory);
    EXPECT_EQ(testing_support::read_bytes(game.save_file()).size(), 162u);
    EXPECT_GT(after.allocations, before.allocations) << "the save opened no file";
    EXPECT_EQ(after.live_blocks, before.live_blocks);
    EXPECT_EQ(bytes_after, bytes_before);
}

}  // namespace
