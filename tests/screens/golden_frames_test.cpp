// Whole frames of both screens kept as PNGs in tests/golden: any change to what the player sees
// shows up here. Regenerate after an intended change: TESSERAVOLTIX_UPDATE_GOLDEN=1 ctest -R Golden
#include <gtest/gtest.h>

#include "game_harness.hpp"
#include "golden_frame.hpp"
#include "niveau.h"
#include "variables.h"

namespace {

using testing_support::GameHarness;
using testing_support::keys;
using testing_support::touch;

// The clock reading at start-up; it seeds the shuffle, so every run deals the same board.
constexpr std::uint32_t fixed_seed = 2016;

// From the start-up menu, A opens the selected first picture, "TV".
void open_first_picture(GameHarness& game)
{
    game.start(fixed_seed);
    game.frame(keys(KEY_A));
    ASSERT_TRUE(game_mode);
    ASSERT_EQ(niveau_courant, 0);
}

TEST(GoldenFrame, MenuPageZeroAtStartUp)
{
    GameHarness game;
    game.start(fixed_seed);
    game.frame();
    EXPECT_TRUE(golden::matches_golden(game.top(), game.bottom(), "menu-page-0"));
}

TEST(GoldenFrame, TitleScreenOnPageFour)
{
    GameHarness game;
    game.start(fixed_seed);
    for (int page = 1; page <= 4; ++page) {
        game.frame(keys(KEY_R));
        game.frame();
    }
    ASSERT_EQ(page_courante, 4);
    EXPECT_TRUE(golden::matches_golden(game.top(), game.bottom(), "title-page-4"));
}

TEST(GoldenFrame, PuzzleWhileDraggingAColumn)
{
    GameHarness game;
    ASSERT_NO_FATAL_FAILURE(open_first_picture(game));
    game.frame(touch(120, 120));  // picks up column 5
    game.frame(touch(203, 131));  // and holds it over column 10
    ASSERT_TRUE(held_mode);
    EXPECT_TRUE(golden::matches_golden(game.top(), game.bottom(), "puzzle-drag"));
}

TEST(GoldenFrame, SolvedOverlay)
{
    GameHarness game;
    ASSERT_NO_FATAL_FAILURE(open_first_picture(game));
    for (const auto& move : testing_support::solving_moves()) game.frame(move);
    ASSERT_TRUE(victory);
    EXPECT_TRUE(golden::matches_golden(game.top(), game.bottom(), "puzzle-solved"));
}

}  // namespace
