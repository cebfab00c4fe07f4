// The title screen's page hints, and what both screens draw for each pair of mode flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_harness.hpp"
#include "screen_checks.hpp"
#include "variables.h"

namespace {

using namespace screen_checks;
using testing_support::GameHarness;
using testing_support::keys;

// Compares just the bottom strip of the top screen, from y 220 down, against a picture holding the
// expected hint lines alone. A missing hint, an extra one or a misplaced one fails alike: page 0
// expects the right hint only, page 8 the left one only.
TEST(TitleScreen, PageHintsPointOnlyWhereThereIsAPage)
{
    const struct {
        int page;
        bool left_hint, right_hint;
    } cases[] = {{0, false, true}, {1, true, true}, {4, true, true}, {7, true, true}, {8, true, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE("page " + std::to_string(row.page));
        GameHarness game;
        game.start();
        // Set behind the menu's back, after start(), so InitMenu() is called by hand before the
        // drawing.
        page_courante = row.page;
        InitMenu();
        printTop();
        const Picture top = screen_image(GFX_TOP);

        std::vector<Line> hints;
        if (row.left_hint) hints.push_back({5, 230, white, 8, "<= BUTTON L"});
        if (row.right_hint) hints.push_back({340, 230, white, 8, "BUTTON R =>"});
        EXPECT_TRUE(same_pixels(top, lines_alone(GFX_TOP, hints), {0, 220, 400, 240}));
    }
}

struct Screens {
    Picture top, bottom;
};

// Calls the two draw functions directly instead of running a frame, so no input step can change
// the flags between setting and drawing. The flags stay as set afterwards.
Screens draw_with(bool menu, bool game)
{
    menu_mode = menu;
    game_mode = game;
    printTop();
    printBottom();
    return {screen_image(GFX_TOP), screen_image(GFX_BOTTOM)};
}

TEST(ScreenModes, MenuFlagWinsAndNoFlagDrawsOnlyTheBackground)
{
    GameHarness game;
    game.start();
    game.frame(keys(KEY_A));  // a puzzle in play, so both pictures have something to draw
    ASSERT_TRUE(game_mode);

    const Screens puzzle = draw_with(false, true);
    const Screens menu = draw_with(true, false);
    const Screens both = draw_with(true, true);
    const Screens neither = draw_with(false, false);

    // Without these two checks the comparisons below would prove nothing: if menu and puzzle
    // looked the same, "both" would match the menu whichever flag won.
    ASSERT_NE(menu.top.pixels, puzzle.top.pixels);
    ASSERT_NE(menu.bottom.pixels, puzzle.bottom.pixels);
    EXPECT_TRUE(same_pixels(both.top, menu.top, {0, 0, 400, 240}));
    EXPECT_TRUE(same_pixels(both.bottom, menu.bottom, {0, 0, 320, 240}));
    EXPECT_TRUE(all_pixels(neither.top, background, {0, 0, 400, 240}));
    EXPECT_TRUE(all_pixels(neither.bottom, background, {0, 0, 320, 240}));
}

}  // namespace
