// The puzzle on the bottom screen: the board, the column under the stylus, the solved overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game_harness.hpp"
#include "niveau.h"
#include "screen_checks.hpp"
#include "variables.h"

namespace {

using namespace screen_checks;
using testing_support::GameHarness;
using testing_support::keys;
using testing_support::touch;

// Plays into the first picture with real key and touch frames, then checks copies of the bottom
// screen pixel by pixel. One test drags a column to either end of the board and looks at the
// remaining columns, the gap and the enlarged column; the other solves the puzzle and compares the
// overlay with the same board drawn without it. The fixed seed keeps the deal the same from run to
// run. A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
// stop as well.
void open_first_picture(GameHarness& game)
{
    game.start(7);
    game.frame(keys(KEY_A));
    ASSERT_TRUE(game_mode);
}

// Board column k is drawn when each of its cells has its black rim left and right and its colour.
bool board_column_drawn(const Picture& bottom, int k)
{
    for (int l = 0; l < 15; ++l) {
        const int y = 16 * l + 8;
        // Column k covers x 40 + 16k to 55 + 16k, so column 7 has its rims at 152 and 167 and its
        // colour is read at 160. A column partly covered by the dragged one fails on a rim.
        if (bottom.at(40 + 16 * k, y) != black || bottom.at(55 + 16 * k, y) != black) return false;
        if (bottom.at(48 + 16 * k, y) != drawing_colour(level_courant_bottom[15 * l + k])) return false;
    }
    return true;
}

struct DragCase {
    int stylus_x;
    int held_column;              // the column under the stylus
    int black_left, black_right;  // the dragged column's black squares span these x
    Region gap_seen;              // the part of the held column's place that the dragged column leaves bare
};

// The dragged column spans stylus - 10 to stylus + 9. At x 41 that is 31 to 50, and column 0
// covers 40 to 55, so 51 to 55 stay bare. At x 279 it is 269 to 288 over column 14 at 264 to 279,
// which leaves 264 to 268. At both ends it hangs over the board's edge and covers no neighbouring
// column.
const DragCase drag_cases[] = {
    {41, 0, 31, 50, {51, 0, 56, 240}},
    {279, 14, 269, 288, {264, 0, 269, 240}},
};

TEST(PuzzleBoard, DraggedColumnFollowsTheStylusOverTheGapItLeft)
{
    for (const DragCase& drag : drag_cases) {
        SCOPED_TRACE("stylus at x " + std::to_string(drag.stylus_x));
        GameHarness game;
        ASSERT_NO_FATAL_FAILURE(open_first_picture(game));
        game.frame(touch(160, 120));  // picks up column 7
        game.frame(touch(drag.stylus_x, 120));
        ASSERT_TRUE(held_mode);
        ASSERT_EQ(select_colonne, drag.held_column);
        const Picture bottom = screen_image(GFX_BOTTOM);

        std::vector<int> missing;
        for (int k = 0; k < 15; ++k)
            if (!board_column_drawn(bottom, k)) missing.push_back(k);
        // The one missing column is the one under the stylus, not column 7 where the drag began.
        EXPECT_EQ(missing, std::vector<int>{drag.held_column}) << "exactly 14 board columns";
        EXPECT_TRUE(all_pixels(bottom, background, drag.gap_seen)) << "the gap";

        EXPECT_TRUE(all_pixels(bottom, black, {drag.black_left, 0, drag.black_left + 1, 240}));
        EXPECT_TRUE(all_pixels(bottom, black, {drag.black_right, 0, drag.black_right + 1, 240}));
        // One pixel further out on either side must be background, which fixes the width at
        // exactly 20.
        EXPECT_TRUE(all_pixels(bottom, background, {drag.black_left - 1, 0, drag.black_left, 240}));
        EXPECT_TRUE(all_pixels(bottom, background, {drag.black_right + 1, 0, drag.black_right + 2, 240}));
        // Cells 2 to 12 lie wholly on the screen, at a pitch of 20 from y = -30.
        for (int l = 2; l <= 12; ++l) {
            // Cell 2 has its top edge at y 10 and its colour from 11 to 28; cell 12 ends at 228.
            // Cells 1 and 13 would cross the screen's edges at 0 and 240.
            EXPECT_TRUE(all_pixels(bottom, black, {drag.black_left, 20 * l - 30, drag.black_right + 1, 20 * l - 29}))
                << "top edge of dragged cell " << l;
            // The board array already holds the dragged column at its new place, so its colours
            // are looked up there.
            const std::uint32_t cell = drawing_colour(level_courant_bottom[15 * l + drag.held_column]);
            EXPECT_TRUE(all_pixels(bottom, cell, {drag.black_left + 1, 20 * l - 29, drag.black_right, 20 * l - 11}))
                << "dragged cell " << l;
        }
    }
}

constexpr Region overlay_box{88, 68, 233, 174};

bool inside(Region outer, Region inner)
{
    // Both regions exclude their right and bottom ends, so equal edges still count as inside.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The smallest region holding every pixel that is not the background.
Region ink_of(const Picture& picture)
{
    // Starts inside out, so that the first ink pixel sets all four sides. A blank picture returns
    // it unchanged.
    Region ink{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) != background)
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
    return ink;
}

int channel(std::uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); }

TEST(PuzzleBoard, SolvedOverlayDarkensTheBoardUnderItsWords)
{
    GameHarness game;
    ASSERT_NO_FATAL_FAILURE(open_first_picture(game));
    for (const auto& move : testing_support::solving_moves()) game.frame(move);
    ASSERT_TRUE(victory);
    const Picture solved = screen_image(GFX_BOTTOM);
    // Clearing the flag and drawing again gives the same board without the overlay. The solved
    // screen must be copied before this, and the board before lines_alone draws over the screen.
    victory = false;
    printBottom();
    const Picture board = screen_image(GFX_BOTTOM);
    const Picture words = lines_alone(GFX_BOTTOM, {{93, 70, white, 48, "WELL"}, {90, 120, white, 48, "DONE!"}});

    const Region ink = ink_of(words);
    EXPECT_TRUE(inside(overlay_box, ink)) << "the words' ink spans x " << ink.left << ".." << ink.right - 1 << ", y "
                                          << ink.top << ".." << ink.bottom - 1;
    int darkened = 0, wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // Outside the box the two screens must agree exactly. Inside, full white text must
            // stay white and places without text must be darkened; blended pixels at the letter
            // edges fall in neither group and are not judged.
            const bool in_box =
                x >= overlay_box.left && x < overlay_box.right && y >= overlay_box.top && y < overlay_box.bottom;
            if (!in_box) {
                wrong += solved.at(x, y) != board.at(x, y);
            } else if (words.at(x, y) == white) {
                wrong += solved.at(x, y) != white;
            } else if (words.at(x, y) == background) {
                // Checks red, green and blue but not alpha. A channel of 155 halves to 77, and 76
                // to 78 pass, which leaves room for rounding in the blend.
                for (int shift : {24, 16, 8})
                    wrong += std::abs(channel(solved.at(x, y), shift) - channel(board.at(x, y), shift) / 2) > 1;
                ++darkened;
            }
        }
    EXPECT_EQ(wrong, 0) << "pixels not as the board under a half-black box and white words";
    // The box is 145 x 106 = 15370 pixels, so more than 7685 must have gone through the darkening
    // check; otherwise the zero above could come from having tested very little.
    EXPECT_GT(darkened, 145 * 106 / 2);
}

}  // namespace
