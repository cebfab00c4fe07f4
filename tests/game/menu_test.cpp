// The menu: the touch boxes of the nine cells, the cursor keys, confirming, turning pages, and
// the menu coming back after a puzzle.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_names.hpp"
#include "game_steps.hpp"

namespace {

using namespace game_steps;
using platform::InputSample;
using testing_support::GameHarness;
using testing_support::keys;
using testing_support::PrintTo;
using testing_support::touch;

// Pages run from 0 to 8 with nine cells each, so a picture's index is page * 9 + cell and the last
// page begins at picture 72.
constexpr int last_page = 8;

// A point well inside cell k's thumbnail.
InputSample on_cell(int cell, std::uint32_t held = 0)
{
    // Cells are numbered row by row, so cell % 3 is the column and cell / 3 the row: cell 4 gives
    // (173, 123). The offset 103 also lies inside the narrower left-hand boxes, which end at x =
    // 119.
    return touch(103 + 70 * (cell % 3), 53 + 70 * (cell / 3), held);
}

// The base of the parameterised menu fixtures below, which add WithParamInterface to it so that
// they share its helpers and its started game.
class Menu : public ::testing::Test {
protected:
    GameHarness game;

    // Runs before each test body, so a test that needs a save file in place before start-up can't
    // use this fixture.
    void SetUp() override { game.start(); }
    // A frame with nothing pressed, then a frame with `sample`: whatever it holds is newly pressed.
    void press(InputSample sample)
    {
        // Without the empty frame, a key still held from the last press would not count as new,
        // and repeated presses of R would turn one page only.
        game.frame({});
        game.frame(sample);
    }
    // The cursor is kept in several variables that have to agree: page 2, cell 4 means `selected`
    // is 22. The flag count of 1, together with the flag on that picture, shows that no flag
    // stayed behind on the cell the cursor left.
    void expect_cursor(int page, int cell)
    {
        EXPECT_EQ(page_courante, page);
        EXPECT_EQ(select, cell);
        EXPECT_EQ(selected, page * 9 + cell);
        EXPECT_TRUE(Level[page * 9 + cell].selected);
        EXPECT_EQ(selected_flag_count(), 1);
    }
    // The menu keeps the widths of the nine names on show, so they have to be worked out again at
    // each page turn. A stale entry fails here if the two names differ in width.
    void expect_widths_of_page(int page)
    {
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_EQ(widthmenu[cell], sftd_get_text_width(font, 8, Level[page * 9 + cell].name)) << "cell " << cell;
    }
    void expect_in_menu()
    {
        EXPECT_TRUE(menu_mode);
        EXPECT_FALSE(game_mode);
    }
    // `picture` is the index over all pages, not the cell: cell 0 of page 1 is picture 9.
    void expect_playing(int picture)
    {
        EXPECT_FALSE(menu_mode);
        EXPECT_TRUE(game_mode);
        EXPECT_EQ(niveau_courant, picture);
    }
};

TEST_F(Menu, StartsOnPageZeroWithTheCursorOnCellZero)
{
    expect_in_menu();
    expect_cursor(0, 0);
    EXPECT_EQ(old_selected, 0);
    expect_widths_of_page(0);
    // The comparison above would also pass if both widths were zero, so this makes sure that the
    // font really measures something.
    for (int cell = 0; cell < 9; ++cell) EXPECT_GT(widthmenu[cell], 0) << "cell " << cell;
    // Everything a puzzle uses is still zero.
    EXPECT_EQ(timing, 0);
    EXPECT_EQ(niveau_courant, 0);
    EXPECT_EQ(select_colonne, 0);
    EXPECT_FALSE(victory || pressed || touched || down_mode || held_mode);
    EXPECT_EQ(kDown | kHeld, 0u);
    EXPECT_EQ(player_board(), Board{});
    EXPECT_EQ(solution_board(), Board{});
}

// The cell whose box holds (x, y), boxes written out inclusively as the menu lays them, or -1.
int cell_at(int x, int y)
{
    // Both ends of each range belong to the box. In the lower two rows the left box is 39 pixels
    // wide instead of 45, so x = 122 hits cell 0 at y = 40 but nothing at y = 110.
    struct Box {
        int x_min, x_max, y_min, y_max;
    };
    // clang-format off
    static const Box boxes[9] = {
        {81, 125, 31, 75},   {151, 195, 31, 75},   {221, 265, 31, 75},
        {81, 119, 101, 145}, {151, 195, 101, 145}, {221, 265, 101, 145},
        {81, 119, 171, 215}, {151, 195, 171, 215}, {221, 265, 171, 215},
    };
    // clang-format on
    for (int cell = 0; cell < 9; ++cell) {
        const Box& b = boxes[cell];
        if (b.x_min <= x && x <= b.x_max && b.y_min <= y && y <= b.y_max) return cell;
    }
    return -1;
}

// Tries all 76,800 points of the 320 by 240 touch screen against the table in cell_at. The cursor
// is put back by hand before each point, so one hit can't affect the next.
TEST_F(Menu, EveryPointOfTheScreenHitsExactlyTheCellOfItsBox)
{
    put_cursor(last_page, 0);  // a locked page: a confirmation opens nothing
    int mismatches = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The flag has to be cleared while `selected` still names the cell hit last; once the
            // index is reset, that flag could no longer be found.
            Level[selected].selected = false;
            select = 0;
            selected = 9 * last_page;
            Level[selected].selected = true;
            // -1 marks "no cell hit". It is needed because `select` is 0 both after a miss and
            // after a touch on cell 0.
            old_selected = -1;
            // Lifts the stylus, so that the touch in the next step is a new one.
            input_only(game, {});
            input_only(game, touch(x, y));
            const int hit = old_selected == -1 ? -1 : select;
            // The counter goes up only on a mismatch, because && stops early. Every mismatch is
            // counted, but just the first ten are printed.
            if (hit != cell_at(x, y) && ++mismatches <= 10)
                ADD_FAILURE() << "touch at (" << x << ", " << y << ") hit cell " << hit << ", expected "
                              << cell_at(x, y);
        }
    }
    EXPECT_EQ(mismatches, 0);
    expect_in_menu();
}

// The stylus comes down at (20, 20), outside all boxes, and slides onto cell 4 without being
// lifted. Only a new touch selects, so the cursor stays where it was.
TEST_F(Menu, AHeldStylusSelectsNothing)
{
    game.frame(touch(20, 20));
    game.frame(on_cell(4));
    expect_cursor(0, 0);
    expect_in_menu();
}

// Cursor moves: from each cell, where RIGHT, LEFT, DOWN and UP take it (edges stay put).
struct Neighbours {
    // The order of the fields is the order of the numbers in the table: {5, 3, 7, 1} for cell 4
    // means right 5, left 3, down 7, up 1. A cell that names itself is at that edge.
    int right, left, down, up;
};
// clang-format off
const Neighbours neighbours[9] = {
    {1, 0, 3, 0}, {2, 0, 4, 1}, {2, 1, 5, 2}, {4, 3, 6, 0}, {5, 3, 7, 1},
    {5, 4, 8, 2}, {7, 6, 6, 3}, {8, 6, 7, 4}, {8, 7, 8, 5},
};
// clang-format on

TEST_F(Menu, DirectionKeysMoveOneCellAndStopAtTheEdges)
{
    // Page 4 holds pictures 36 to 44, so a move that set `selected` without adding the page's
    // offset would fail.
    const int page = 4;
    struct Key {
        const char* name;
        std::uint32_t pad, stick;
        // A pointer to member picks the column of the neighbour table that belongs to the key, so
        // one loop serves all four directions.
        int Neighbours::*target;
    };
    const Key keys_to_try[] = {{"RIGHT", KEY_DRIGHT, KEY_CPAD_RIGHT, &Neighbours::right},
                               {"LEFT", KEY_DLEFT, KEY_CPAD_LEFT, &Neighbours::left},
                               {"DOWN", KEY_DDOWN, KEY_CPAD_DOWN, &Neighbours::down},
                               {"UP", KEY_DUP, KEY_CPAD_UP, &Neighbours::up}};
    for (int cell = 0; cell < 9; ++cell) {
        for (const Key& key : keys_to_try) {
            // The D-pad and the Circle Pad have separate bits, and each has to move the cursor on
            // its own.
            for (std::uint32_t mask : {key.pad, key.stick}) {
                SCOPED_TRACE(std::string(key.name) + " from cell " + std::to_string(cell) +
                             (mask == key.pad ? " (D-pad)" : " (Circle Pad)"));
                // Starting afresh for each key keeps the moves from adding up.
                put_cursor(page, cell);
                press(keys(mask));
                expect_cursor(page, neighbours[cell].*key.target);
                game.frame(keys(mask));
                expect_cursor(page, neighbours[cell].*key.target);  // held: no repeat
                expect_in_menu();
            }
        }
    }
}

// Several keys newly pressed in one frame, on page 0 where every picture opens.
struct SameFrameCase {
    std::string name;
    // The cell the cursor starts on; `cell` is where it has to end. On page 0 the cell number is
    // also the picture number.
    int from;
    std::uint32_t keys;
    int cell;
    bool opens;
};

class SameFrameKeys : public Menu, public ::testing::WithParamInterface<SameFrameCase> {};

// A key blocked by an edge counts as not pressed, and the next rule gets its turn. RIGHT goes
// before LEFT, DOWN before UP, and a move before A. From cell 4, RIGHT with LEFT gives 5; from
// cell 2, RIGHT is blocked and LEFT gives 1.
TEST_P(SameFrameKeys, OnlyTheFirstRuleThatAppliesActs)
{
    const SameFrameCase c = GetParam();
    put_cursor(0, c.from);
    press(keys(c.keys));
    EXPECT_EQ(select, c.cell);
    EXPECT_EQ(selected, c.cell);
    EXPECT_EQ(selected_flag_count(), 1);
    EXPECT_EQ(game_mode, c.opens);
    if (c.opens) expect_playing(c.cell);
}

// RIGHT with A from cell 0 only moves to cell 1, while from cell 2 the blocked RIGHT lets A open
// picture 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, SameFrameKeys,
    ::testing::Values(SameFrameCase{"RightAndLeft", 4, KEY_RIGHT | KEY_LEFT, 5, false},
                      SameFrameCase{"RightAndLeftAtTheRightEdge", 2, KEY_RIGHT | KEY_LEFT, 1, false},
                      SameFrameCase{"DownAndUp", 4, KEY_DOWN | KEY_UP, 7, false},
                      SameFrameCase{"DownAndUpAtTheBottom", 7, KEY_DOWN | KEY_UP, 4, false},
                      SameFrameCase{"LeftAndUpAtTheLeftEdge", 3, KEY_LEFT | KEY_UP, 0, false},
                      SameFrameCase{"AllEdgesNoA", 6, KEY_LEFT | KEY_DOWN, 6, false},
                      SameFrameCase{"RightAndA", 0, KEY_RIGHT | KEY_A, 1, false},
                      SameFrameCase{"RightAndAAtTheEdge", 2, KEY_RIGHT | KEY_A, 2, true},
                      SameFrameCase{"DownRightAndAInTheCorner", 8, KEY_DOWN | KEY_RIGHT | KEY_A, 8, true},
                      SameFrameCase{"A", 5, KEY_A, 5, true}),
    [](const auto& info) { return info.param.name; });

// A touch on a cell and keys in the same frame; the cursor starts on cell 0.
struct TouchAndKeyCase {
    std::string name;
    int page;
    int touched_cell;
    std::uint32_t keys;
    int cell;
    bool opens;
};

class TouchAndKey : public Menu, public ::testing::WithParamInterface<TouchAndKeyCase> {};

// The touch puts the cursor on its cell first and the key moves on from there. A key that really
// moves makes the frame open the cell it reaches; if the key is blocked, the picture opens only
// when the touched cell already had the cursor.
TEST_P(TouchAndKey, TheMoveStartsFromTheTouchedCell)
{
    const TouchAndKeyCase c = GetParam();
    put_cursor(c.page, 0);
    press(on_cell(c.touched_cell, c.keys));
    EXPECT_EQ(select, c.cell);
    EXPECT_EQ(selected, c.page * 9 + c.cell);
    EXPECT_EQ(selected_flag_count(), 1);
    EXPECT_EQ(game_mode, c.opens);
    if (c.opens) expect_playing(c.page * 9 + c.cell);
}

// Touching cell 4 with RIGHT opens picture 5. Touching cell 2 with RIGHT can't move further and
// only selects 2. On the last page the same move reaches picture 77, which is locked and stays
// shut.
INSTANTIATE_TEST_SUITE_P(Inputs, TouchAndKey,
                         ::testing::Values(TouchAndKeyCase{"MoveFromTouchedCellOpens", 0, 4, KEY_RIGHT, 5, true},
                                           TouchAndKeyCase{"DownFromCursorCellOpens", 0, 0, KEY_DOWN, 3, true},
                                           TouchAndKeyCase{"EdgeKeyThenTouchMovesOnly", 0, 2, KEY_RIGHT, 2, false},
                                           TouchAndKeyCase{"EdgeKeyOnCursorCellOpens", 0, 0, KEY_LEFT, 0, true},
                                           TouchAndKeyCase{"TouchOtherCellWithAMovesOnly", 0, 7, KEY_A, 7, false},
                                           TouchAndKeyCase{"LockedPictureDoesNotOpen", last_page, 4, KEY_RIGHT, 5,
                                                           false}),
                         [](const auto& info) { return info.param.name; });

struct PageCase {
    int page;
    std::uint32_t keys;
    int new_page;
};

class PageTurn : public Menu, public ::testing::WithParamInterface<PageCase> {};

// The cursor starts on cell 5, not 0, so that its return to cell 0 on a page turn can be seen.
TEST_P(PageTurn, RTurnsForwardLBackAndTheCursorGoesToCellZero)
{
    const PageCase c = GetParam();
    put_cursor(c.page, 5);
    press(keys(c.keys));
    expect_in_menu();
    // At the first and last page a key that can't turn leaves the cursor on cell 5.
    expect_cursor(c.new_page, c.new_page == c.page ? 5 : 0);
    expect_widths_of_page(c.new_page);
}

// With both keys down R is tried first, so page 0 goes to 1 and page 5 to 6. On page 8 R has
// nowhere to go and L turns back to 7.
INSTANTIATE_TEST_SUITE_P(Keys, PageTurn,
                         ::testing::Values(PageCase{0, KEY_R, 1}, PageCase{0, KEY_L, 0}, PageCase{1, KEY_R, 2},
                                           PageCase{3, KEY_R, 4}, PageCase{4, KEY_L, 3}, PageCase{8, KEY_R, 8},
                                           PageCase{8, KEY_L, 7}, PageCase{0, KEY_R | KEY_L, 1},
                                           PageCase{5, KEY_R | KEY_L, 6}, PageCase{8, KEY_R | KEY_L, 7}),
                         [](const auto& info) {
                             // The page alone would give the same name to several cases, and test
                             // names have to be unique.
                             return "Page" + std::to_string(info.param.page) +
                                    testing_support::keys_name(info.param.keys);
                         });

TEST_F(Menu, RAndLReachEveryPageLockedOrNot)
{
    for (int page = 1; page <= last_page; ++page) {
        press(keys(KEY_R));
        expect_cursor(page, 0);
    }
    press(keys(KEY_R));
    expect_cursor(last_page, 0);
    // Picture 68 is cell 5 of page 7, the page that L turns back to from page 8. Its width is
    // therefore looked up in widthmenu[5].
    EXPECT_STREQ(Level[68].name, ".");
    press(keys(KEY_L));
    EXPECT_EQ(widthmenu[5], sftd_get_text_width(font, 8, "."));
    EXPECT_GT(widthmenu[5], 0);
}

// Both actions take effect in one frame: A starts the puzzle, then the page turn brings the menu
// back. `niveau_courant` and `timing` keep the traces of the short-lived puzzle.
TEST_F(Menu, ConfirmationAndPageTurnInOneFrameOpensThenComesBackOnTheNewPage)
{
    press(keys(KEY_A | KEY_R));
    EXPECT_EQ(niveau_courant, 0);
    EXPECT_EQ(timing, 240) << "the puzzle was started";
    expect_in_menu();
    expect_cursor(1, 0);

    press(on_cell(0, KEY_L));
    EXPECT_EQ(niveau_courant, 9);
    expect_in_menu();
    expect_cursor(0, 0);
}

class NewPageOpener : public Menu, public ::testing::WithParamInterface<InputSample> {};

// A page turn already puts the cursor on cell 0, so a single touch there confirms instead of
// merely selecting. Cell 0 of page 1 is picture 9.
TEST_P(NewPageOpener, OneConfirmationOpensCellZeroOfAPageJustTurnedTo)
{
    press(keys(KEY_R));
    expect_cursor(1, 0);
    press(GetParam());
    expect_playing(9);
}

INSTANTIATE_TEST_SUITE_P(Inputs, NewPageOpener, ::testing::Values(keys(KEY_A), on_cell(0)),
                         [](const auto& info) { return testing_support::sample_name(info.param); });

class LockedPicture : public Menu, public ::testing::WithParamInterface<std::vector<InputSample>> {};

// Each route ends on cell 4 of page 2, picture 22, and then confirms it at least once.
TEST_P(LockedPicture, IsSelectedAndNeverOpens)
{
    put_cursor(2, 0);
    for (const auto& sample : GetParam()) press(sample);
    expect_in_menu();
    expect_cursor(2, 4);
    // `timing` is 0 from start-up and becomes 240 when a puzzle opens, so this also catches one
    // that was opened and left again.
    EXPECT_EQ(timing, 0) << "no puzzle was started";
}

// The first touch on cell 4 selects and the second confirms. By keys, DOWN goes from cell 0 to 3
// and RIGHT from 3 to 4 before A.
INSTANTIATE_TEST_SUITE_P(Inputs, LockedPicture,
                         ::testing::Values(std::vector<InputSample>{on_cell(4), on_cell(4)},
                                           std::vector<InputSample>{on_cell(4), keys(KEY_A), keys(KEY_A)},
                                           std::vector<InputSample>{keys(KEY_DOWN), keys(KEY_RIGHT), keys(KEY_A)}),
                         [](const auto& info) {
                             std::string name;
                             for (const auto& sample : info.param)
                                 name += (name.empty() ? "" : "Then") + testing_support::sample_name(sample);
                             return name;
                         });

// Leaving a puzzle on page 5, cell 7 (by B or after solving it), then opening it again.
struct BackCase {
    std::string name;
    bool solve;
    InputSample leave;
    InputSample reopen;
};

// Not built on Menu, whose SetUp would start the game before the save file is written.
class BackFromAPuzzle : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackFromAPuzzle, TheCursorIsStillOnThePictureJustPlayed)
{
    const BackCase c = GetParam();
    GameHarness game;
    testing_support::write_bytes(game.save_file(), progress_bytes(54, 0));
    game.start();
    for (int turn = 0; turn < 5; ++turn) {
        game.frame({});
        game.frame(keys(KEY_R));
    }
    // The page turns left the cursor on cell 0, so this touch only selects cell 7. A then opens
    // picture 5 * 9 + 7 = 52.
    game.frame(on_cell(7));
    game.frame({});
    game.frame(keys(KEY_A));
    ASSERT_TRUE(game_mode);
    ASSERT_EQ(niveau_courant, 52);

    if (c.solve) {
        solve_with_moves(game);
        ASSERT_TRUE(victory);
    }
    // Lets go of everything, so that the leaving key or touch counts as new.
    game.frame({});
    game.frame(c.leave);
    ASSERT_TRUE(menu_mode);
    EXPECT_EQ(page_courante, 5);
    EXPECT_EQ(select, 7);
    EXPECT_EQ(selected, 52);
    EXPECT_TRUE(Level[52].selected);
    EXPECT_EQ(selected_flag_count(), 1);

    game.frame({});
    // One confirmation is enough only if the cursor is still on cell 7; otherwise the touch would
    // just select it.
    game.frame(c.reopen);
    EXPECT_TRUE(game_mode);
    EXPECT_EQ(niveau_courant, 52);
    EXPECT_FALSE(victory);
}

// An unsolved puzzle is left with B. A solved one is left with X or with a touch far from any
// thumbnail.
INSTANTIATE_TEST_SUITE_P(Ways, BackFromAPuzzle,
                         ::testing::Values(BackCase{"BThenA", false, keys(KEY_B), keys(KEY_A)},
                                           BackCase{"BThenTouch", false, keys(KEY_B), on_cell(7)},
                                           BackCase{"SolvedThenA", true, keys(KEY_X), keys(KEY_A)},
                                           BackCase{"SolvedThenTouch", true, touch(5, 5), on_cell(7)}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
