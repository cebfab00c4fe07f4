// The puzzle on the top screen: the information column, the solution preview and its budget.
#include <gtest/gtest.h>

#include <string>

#include "game_harness.hpp"
#include "niveau.h"
#include "screen_checks.hpp"
#include "variables.h"

namespace {

using namespace screen_checks;
using testing_support::GameHarness;
using testing_support::keys;

constexpr int question_mark = 81;

bool area_shows(const Picture& top, const u16* cells) { return shows_cells(top, 88, 8, 16, cells); }

// The red bar stands `height` pixels tall on the bottom edge at x 348..377; the rest of the strip
// right of the picture area is background.
testing::AssertionResult bar_of_height(const Picture& top, int height)
{
    for (Region background_part :
         {Region{320, 0, 348, 240}, Region{378, 0, 400, 240}, Region{348, 0, 378, 240 - height}})
        if (auto result = all_pixels(top, background, background_part); !result) return result << " (beside the bar)";
    return all_pixels(top, red, {348, 240 - height, 378, 240});
}

// From the start-up menu: D-pad downs to move the cursor down the first column, then A.
void open_cell_of_first_column(GameHarness& game, int rows_down)
{
    game.start();
    for (int n = 0; n < rows_down; ++n) {
        game.frame(keys(KEY_DOWN));
        game.frame();
    }
    game.frame(keys(KEY_A));
    ASSERT_TRUE(game_mode);
    ASSERT_EQ(niveau_courant, 3 * rows_down);
    ASSERT_FALSE(area_shows(screen_image(GFX_TOP), level_courant_top))
        << "the test needs a picture unlike the question mark";
}

TEST(PuzzleTopScreen, MediumShowsTheSolutionForExactly240FramesOverSeveralPresses)
{
    GameHarness game;
    ASSERT_NO_FATAL_FAILURE(open_cell_of_first_column(game, 1));
    ASSERT_EQ(Level[niveau_courant].mode, 1);

    // Three presses of 100 frames with pauses between; the budget runs out in the third.
    const std::uint32_t presses[] = {KEY_L, 0, KEY_R, 0, KEY_L | KEY_R};
    const int lengths[] = {100, 10, 100, 10, 100};
    int solution_frames = 0;
    bool spent = false;
    for (int p = 0; p < 5; ++p)
        for (int n = 0; n < lengths[p]; ++n) {
            game.frame(keys(presses[p]));
            SCOPED_TRACE("press " + std::to_string(p) + ", frame " + std::to_string(n));
            const Picture top = screen_image(GFX_TOP);
            const bool solution = area_shows(top, level_courant_top);
            EXPECT_NE(solution, area_shows(top, level[question_mark]));
            EXPECT_TRUE(bar_of_height(top, timing));
            if (solution) ++solution_frames;
            if (presses[p] == 0 || spent) {
                EXPECT_FALSE(solution);
            } else {
                EXPECT_TRUE(solution);
            }
            if (solution && timing == 0) spent = true;  // the frame that spends the last unit
        }
    EXPECT_TRUE(spent);
    EXPECT_EQ(solution_frames, 240);
    EXPECT_EQ(timing, 0);

    game.frame(keys(KEY_R | KEY_Y));
    EXPECT_EQ(timing, 239) << "Y restores 240, and the frame's preview spends one";
    EXPECT_TRUE(area_shows(screen_image(GFX_TOP), level_courant_top));
}

TEST(PuzzleTopScreen, EasyShowsTheSolutionWithoutSpending)
{
    GameHarness game;
    ASSERT_NO_FATAL_FAILURE(open_cell_of_first_column(game, 0));
    for (int n = 0; n < 300; ++n) {
        game.frame(keys(n % 2 ? KEY_L : KEY_R));
        const Picture top = screen_image(GFX_TOP);
        ASSERT_TRUE(area_shows(top, level_courant_top)) << "frame " << n;
        ASSERT_TRUE(bar_of_height(top, 240)) << "frame " << n;
    }
    EXPECT_EQ(timing, 240);
}

TEST(PuzzleTopScreen, HardNeverShowsTheSolution)
{
    GameHarness game;
    ASSERT_NO_FATAL_FAILURE(open_cell_of_first_column(game, 2));
    ASSERT_EQ(Level[niveau_courant].mode, 2);
    for (int n = 0; n < 300; ++n) {
        game.frame(keys(KEY_L | KEY_R));
        const Picture top = screen_image(GFX_TOP);
        ASSERT_TRUE(area_shows(top, level[question_mark])) << "frame " << n;
        ASSERT_TRUE(bar_of_height(top, 240)) << "frame " << n;
    }
    EXPECT_FALSE(pressed);
    EXPECT_EQ(timing, 240);
}

// L held when B left an earlier puzzle: the frame that opens the next one still has `pressed`.
TEST(PuzzleTopScreen, PressLeftFromAnEarlierPuzzleShowsOneFrameEvenOnHard)
{
    GameHarness game;
    ASSERT_NO_FATAL_FAILURE(open_cell_of_first_column(game, 0));
    game.frame(keys(KEY_L | KEY_B));
    ASSERT_TRUE(menu_mode);
    EXPECT_TRUE(pressed) << "the menu leaves the flag as play left it";
    for (int n = 0; n < 2; ++n) {
        game.frame(keys(KEY_DOWN));
        game.frame();
    }
    game.frame(keys(KEY_A));
    ASSERT_EQ(niveau_courant, 6);
    ASSERT_EQ(Level[niveau_courant].mode, 2);
    EXPECT_TRUE(pressed);
    Picture top = screen_image(GFX_TOP);
    EXPECT_TRUE(area_shows(top, level_courant_top));
    EXPECT_TRUE(bar_of_height(top, 239)) << "one unit spent in the opening frame, even on HARD";

    game.frame();
    EXPECT_FALSE(pressed);
    top = screen_image(GFX_TOP);
    EXPECT_TRUE(area_shows(top, level[question_mark]));
    EXPECT_TRUE(bar_of_height(top, 239));
}

// Opens picture k directly, as the menu would, and draws one top frame.
Picture puzzle_top_of(int k)
{
    niveau_courant = k;
    selected = k;
    InitLevel();
    printTop();
    return screen_image(GFX_TOP);
}

// The information column's line at y, alone between y and the next line 10 pixels below.
Region info_line(int y) { return {0, y, 80, y + 10}; }

TEST(PuzzleTopScreen, StageNumberHasTwoDigits)
{
    const struct {
        int picture;
        const char* stage;
    } cases[] = {{4, "05"}, {9, "10"}, {80, "81"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stage);
        GameHarness game;
        game.start();
        const Picture top = puzzle_top_of(row.picture);
        EXPECT_TRUE(same_pixels(top, text_alone(GFX_TOP, {36, 50, white, 8, row.stage}), info_line(50)));
    }
}

TEST(PuzzleTopScreen, NameIsCentredOnX40AndDrawnAsWritten)
{
    const struct {
        int picture;
        const char* name;  // null: the catalogue's own
    } cases[] = {{0, nullptr}, {68, nullptr}, {30, nullptr}, {12, "A%%B"}, {13, "100%"}};
    for (const auto& row : cases) {
        GameHarness game;
        game.start();
        if (row.name != nullptr) Level[row.picture].name = row.name;
        const std::string name = Level[row.picture].name;
        SCOPED_TRACE(name);
        const Picture top = puzzle_top_of(row.picture);
        const Picture expected = text_alone(GFX_TOP, {40 - width_at_size_8(name) / 2, 20, white, 8, name});
        EXPECT_FALSE(all_pixels(expected, background, info_line(20))) << "the name leaves ink";
        EXPECT_TRUE(same_pixels(top, expected, info_line(20)));
    }
}

}  // namespace
