// The puzzle: the shuffle, dragging columns, the victory check, the preview request, B and Y, and
// the solved state.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "case_names.hpp"
#include "game_steps.hpp"

namespace {

using namespace game_steps;
using platform::InputSample;
using testing_support::GameHarness;
using testing_support::keys;
using testing_support::PrintTo;
using testing_support::read_bytes;
using testing_support::touch;

// One picture for each way the preview keys are treated, all on page 0. The hard one ignores L and
// R and starts with `allowed` false.
constexpr int easy_picture = 0;
constexpr int medium_picture = 3;
constexpr int hard_picture = 6;

// Leftmost and rightmost stylus x of board column c.
int left_edge_x(int column) { return 40 + 16 * column; }
// Columns are 16 pixels wide: column 0 spans x = 40 to 55 and column 14 spans 264 to 279. The
// pixel at x = 40 is the board's border, though, and a touch there picks up nothing.
int right_edge_x(int column) { return 55 + 16 * column; }

InputSample on_column(int column, std::uint32_t held = 0) { return touch(board_x(column), board_y, held); }

// Has no SetUp: a test starts the game itself, either through open() or with game.start(), before
// it touches any game state.
class Play : public ::testing::Test {
protected:
    GameHarness game;

    int picture_ = easy_picture;  // the picture open()ed

    // Opens `picture`, by default one whose columns all differ, so that every move shows.
    void open(int picture = -1, std::uint32_t seed = 1)
    {
        game.start(seed);
        const int distinct = picture_with_distinct_columns(-1);
        // A picture asked for wins, then one whose columns all differ, then the easy picture if
        // there is none. With two equal columns, some moves would leave the board looking the
        // same.
        picture_ = picture >= 0 ? picture : distinct >= 0 ? distinct : easy_picture;
        open_picture(game, picture_);
        game.frame({});  // A let go: an idle frame of play
        // The idle frame runs the victory check, so a shuffle that came out solved is noticed
        // here. The assertion leaves only open(), not the test that called it.
        ASSERT_FALSE(victory);
    }
    // Reads the file again at each call, so the tests see what was really saved and not the flags
    // in memory.
    int saved_finished_byte(int picture) { return finished_byte(read_bytes(game.save_file()), picture); }
};

// Calls InitLevel directly with every variable set to a value it shouldn't have in a new puzzle.
// What opening resets and what it leaves alone then both show.
TEST_F(Play, OpeningLaysOutTheShuffledPictureAndKeepsTheDragFlags)
{
    game.start(3);
    for (int picture : {easy_picture, medium_picture, hard_picture, 13}) {
        SCOPED_TRACE("picture " + std::to_string(picture));
        niveau_courant = static_cast<u8>(picture);
        // These three and `select_colonne` have to come through InitLevel unchanged; `victory` and
        // `timing` below have to be overwritten.
        pressed = down_mode = held_mode = true;
        select_colonne = 9;
        victory = true;
        timing = 17;
        InitLevel();

        const Board solution = solution_board();
        EXPECT_TRUE(std::equal(solution.begin(), solution.end(), level[picture]));
        const Board board = player_board();
        EXPECT_EQ(std::count(board.begin(), board.end(), 999), 0);
        // The shuffle may only reorder whole columns; a column lost, doubled or altered would make
        // the puzzle impossible to solve.
        EXPECT_TRUE(is_column_permutation(board, solution));
        EXPECT_EQ(timing, 240);
        EXPECT_FALSE(menu_mode);
        EXPECT_TRUE(game_mode);
        EXPECT_FALSE(victory);
        EXPECT_EQ(widthtext, sftd_get_text_width(font, 8, Level[picture].name));
        EXPECT_TRUE(pressed && down_mode && held_mode);
        EXPECT_EQ(select_colonne, 9);
    }
}

// Notes each pair of solution column and board place that turns up. All 15 * 15 = 225 pairs have
// to appear, so no column is tied to a place or kept out of one.
TEST_F(Play, ShufflePutsEverySolutionColumnInEveryPlace)
{
    game.start(5);
    const int picture = picture_with_distinct_columns(-1);
    // Columns are told apart by their content, so two equal ones would be counted in each other's
    // places.
    if (picture < 0) GTEST_SKIP() << "no picture of page 0 or 1 has 15 different columns";
    niveau_courant = static_cast<u8>(picture);

    std::set<std::pair<int, int>> seen;  // (solution column, board column)
    int identity_orders = 0;
    // With a uniform shuffle a given pair is missed 400 times in a row with probability
    // (14/15)^400, about 1 in 10^12, so a missing pair points to the shuffle and not to chance.
    for (int shuffle = 0; shuffle < 400; ++shuffle) {
        InitLevel();
        const Board board = player_board();
        const Board solution = solution_board();
        identity_orders += board == solution;
        for (int from = 0; from < 15; ++from)
            for (int to = 0; to < 15; ++to)
                if (column_of(solution, from) == column_of(board, to)) seen.insert({from, to});
    }
    EXPECT_EQ(seen.size(), 225u);
    // Hardly any shuffle should give back the picture's own order, as 15 columns have 15! orders.
    EXPECT_LT(identity_orders, 5);
}

struct Drag {
    int from;
    int to;
};

class DragTest : public Play, public ::testing::WithParamInterface<Drag> {};

// Goes through a whole drag: touch-down, one step, the step back and the release. The move is an
// insertion, not a swap: from 2 to 6, columns 3 to 6 each shift one place to the left.
TEST_P(DragTest, OneStepInsertsTheHeldColumnUnderTheStylusAndBackRestores)
{
    const Drag d = GetParam();
    open();
    const Board before = player_board();

    // Uses the first pixel that counts for the column. For column 0 that is x = 41, because x = 40
    // is the border.
    game.frame(touch(left_edge_x(d.from) + (d.from == 0 ? 1 : 0), board_y));
    EXPECT_EQ(player_board(), before) << "a touch-down moves nothing";
    EXPECT_EQ(select_colonne, d.from);
    EXPECT_TRUE(down_mode);
    EXPECT_FALSE(held_mode);

    // The last pixel of the target column on the bottom row, so the far edge of both ranges is
    // tried as well.
    game.frame(touch(right_edge_x(d.to), 239));
    EXPECT_EQ(player_board(), with_column_moved(before, d.from, d.to));
    EXPECT_EQ(select_colonne, d.to);
    EXPECT_TRUE(held_mode);
    // The distance is checked only after a real move; Drag{5, 5} moves nothing. From 14 to 0 it is
    // 14.
    if (d.from != d.to) {
        EXPECT_EQ(number_colonne, std::abs(d.to - d.from));
    }

    // The held column is now at d.to, so going back to d.from has to undo the insertion exactly.
    game.frame(on_column(d.from));
    EXPECT_EQ(player_board(), before);
    EXPECT_EQ(select_colonne, d.from);

    game.frame({});
    EXPECT_EQ(player_board(), before);
    EXPECT_FALSE(down_mode);
    EXPECT_FALSE(held_mode);
}

INSTANTIATE_TEST_SUITE_P(Columns, DragTest,
                         ::testing::Values(Drag{2, 6}, Drag{6, 2}, Drag{0, 14}, Drag{14, 0}, Drag{7, 8}, Drag{5, 5}),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
                         });

// Each step starts from where the last one left the column: 2 to 4, 4 to 9, 9 to 1 and so on. The
// repeated 1 stands for a stylus that stays in its column, which changes nothing.
TEST_F(Play, DragOverSeveralFramesIsOneInsertionPerFrame)
{
    open();
    Board expected = player_board();
    game.frame(on_column(2));
    int held = 2;
    for (int column : {4, 9, 1, 1, 13, 0}) {
        game.frame(on_column(column));
        expected = with_column_moved(expected, held, column);
        held = column;
        EXPECT_EQ(player_board(), expected) << "after the step to column " << column;
    }
}

class LeavingTheBoard : public Play, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Leaving the board drops the column where it is, and the board keeps the moves made so far.
TEST_P(LeavingTheBoard, EndsTheDragAndComingBackDoesNotResumeIt)
{
    const auto [x, y] = GetParam();
    open();
    const Board start = player_board();
    game.frame(on_column(3));
    game.frame(on_column(5));
    const Board dragged = with_column_moved(start, 3, 5);
    ASSERT_EQ(player_board(), dragged);

    game.frame(touch(x, y));
    EXPECT_FALSE(down_mode);
    EXPECT_FALSE(held_mode);
    EXPECT_EQ(player_board(), dragged);

    // The stylus was not lifted, so this is no new touch-down and picks up nothing.
    game.frame(on_column(9));
    EXPECT_FALSE(down_mode);
    EXPECT_FALSE(held_mode);
    EXPECT_EQ(player_board(), dragged) << "the stylus slid back onto the board";

    // The release is what allows the next touch to start a drag.
    game.frame({});
    game.frame(on_column(9));
    game.frame(on_column(1));
    EXPECT_EQ(player_board(), with_column_moved(dragged, 9, 1)) << "a new touch-down picks a column up";
}

// The borders count as outside: x = 40, x = 280 and y = 0 all end a drag, just like points further
// out.
INSTANTIATE_TEST_SUITE_P(OffBoardPoints, LeavingTheBoard,
                         ::testing::Values(std::pair{40, 120}, std::pair{280, 120}, std::pair{300, 120},
                                           std::pair{20, 120}, std::pair{150, 0}, std::pair{0, 0}),
                         [](const auto& info) {
                             return "At" + std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Which frames of play run the victory check: the board is made solved just before `test`.
struct CheckCase {
    std::string name;
    std::vector<InputSample> before;
    InputSample test;
    bool checked;
};

class VictoryCheck : public Play, public ::testing::WithParamInterface<CheckCase> {};

// The check is skipped while a column is held, so a picture that is right for a moment during a
// drag doesn't win until the stylus is lifted or leaves the board.
TEST_P(VictoryCheck, RunsInEveryFrameOfPlayThatIsNotATouchDownOrADragStep)
{
    const CheckCase c = GetParam();
    open();
    for (const auto& sample : c.before) game.frame(sample);
    ASSERT_FALSE(victory);
    // Set after the earlier frames, so that the frame under test is the first that could find the
    // board solved.
    set_player_board(solution_board());

    game.frame(c.test);
    EXPECT_EQ(victory, c.checked);
    EXPECT_EQ(Level[picture_].finished, c.checked);
    EXPECT_EQ(saved_finished_byte(picture_), c.checked ? 1 : 0);
    EXPECT_EQ(player_board(), solution_board());

    // The win is only put off: with the board untouched, the release finds it and saves it.
    if (!c.checked) {
        game.frame({});
        EXPECT_TRUE(victory) << "the release runs the check";
        EXPECT_EQ(saved_finished_byte(picture_), 1);
    }
}

// A touch-down picks a column up from (41, 1) to (279, 239); on the borders it counts as no touch
// of the board, and the check runs. Sliding off during a drag ends it and checks in the same
// frame.
INSTANTIATE_TEST_SUITE_P(
    Frames, VictoryCheck,
    ::testing::Values(CheckCase{"NoTouch", {}, {}, true}, CheckCase{"KeysOnly", {}, keys(KEY_X | KEY_START), true},
                      CheckCase{"TouchDownInTheLeftMargin", {}, touch(20, 120), true},
                      CheckCase{"TouchDownInTheRightMargin", {}, touch(300, 120), true},
                      CheckCase{"TouchDownOnTheBoardsLeftBorder", {}, touch(40, 120), true},
                      CheckCase{"TouchDownOnTheBoardsTopBorder", {}, touch(150, 0), true},
                      CheckCase{"TouchDownOnTheBoardsRightBorder", {}, touch(280, 120), true},
                      CheckCase{"TouchDownOnTheBoard", {}, on_column(4), false},
                      CheckCase{"TouchDownOnTheBoardsFirstPixel", {}, touch(41, 1), false},
                      CheckCase{"TouchDownOnTheBoardsLastPixel", {}, touch(279, 239), false},
                      CheckCase{"HeldStillOnTheBoard", {on_column(4)}, on_column(4), false},
                      CheckCase{"HeldOffTheBoardDuringADrag", {on_column(4)}, touch(300, 120), true},
                      CheckCase{"HeldOnTheBoardWithoutADrag", {touch(20, 120)}, on_column(4), true}),
    [](const auto& info) { return info.param.name; });

TEST(PlayVictory, AShuffleThatGivesThePictureIsSolvedInTheFirstIdleFrame)
{
    for (int picture : {easy_picture, hard_picture}) {
        SCOPED_TRACE("picture " + std::to_string(picture));
        GameHarness game;
        game.start();
        // The hard picture isn't allowed to show at first, so the same flag being true after the
        // win below is a change made by solving it.
        EXPECT_EQ(Level[picture].allowed, picture != hard_picture);
        open_picture(game, picture);
        set_player_board(solution_board());  // as if the shuffle had drawn the picture's own order
        EXPECT_FALSE(victory);

        game.frame({});
        EXPECT_TRUE(victory);
        EXPECT_TRUE(Level[picture].finished);
        EXPECT_TRUE(Level[picture].allowed) << "a solved picture may show in its thumbnail";
        EXPECT_EQ(finished_byte(read_bytes(game.save_file()), picture), 1);
    }
}

// The release does run the victory check, but on an unsolved board it must neither mark nor save
// anything.
TEST_F(Play, ReleaseWithoutMovingChangesNothing)
{
    open();
    const Board before = player_board();
    game.frame(on_column(7));
    game.frame(on_column(7));
    game.frame({});
    EXPECT_EQ(player_board(), before);
    EXPECT_FALSE(victory);
    EXPECT_EQ(saved_finished_byte(picture_), 0);
}

struct PreviewCase {
    int picture;
    std::uint32_t held;
    bool pressed;
};

class PreviewRequest : public Play, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewRequest, FollowsLOrRHeldExceptOnHard)
{
    const PreviewCase c = GetParam();
    open(c.picture);
    // The second frame has the key held but no longer newly pressed, so `pressed` has to follow
    // the held keys and not the new ones.
    for (int frame = 0; frame < 2; ++frame) {
        game.frame(keys(c.held));
        EXPECT_EQ(pressed, c.pressed) << "frame " << frame;
    }
    game.frame(on_column(3, c.held));
    EXPECT_EQ(pressed, c.pressed) << "during a touch";
    // In the menu the same keys turn pages, so this makes sure that menu input is not handled
    // during play.
    EXPECT_EQ(page_courante, picture_ / 9) << "L and R turn no page in play";
    EXPECT_TRUE(game_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PreviewRequest,
    ::testing::Values(PreviewCase{easy_picture, KEY_L, true}, PreviewCase{easy_picture, KEY_R, true},
                      PreviewCase{easy_picture, KEY_L | KEY_R, true}, PreviewCase{easy_picture, KEY_A | KEY_X, false},
                      PreviewCase{easy_picture, 0, false}, PreviewCase{medium_picture, KEY_L, true},
                      PreviewCase{medium_picture, KEY_R, true}, PreviewCase{hard_picture, KEY_L, false},
                      PreviewCase{hard_picture, KEY_R, false}, PreviewCase{hard_picture, KEY_L | KEY_R, false}),
    [](const auto& info) {
        const int picture = info.param.picture;
        const char* level = picture == easy_picture ? "Easy" : picture == medium_picture ? "Medium" : "Hard";
        return level + testing_support::keys_name(info.param.held);
    });

// How long the preview lasts and what it shows: tests/screens/puzzle_top_test.cpp.

TEST_F(Play, BWinsOverYInTheSameFrame)
{
    open();
    timing = 100;
    const Board before = player_board();
    game.frame(keys(KEY_B | KEY_Y));
    EXPECT_TRUE(menu_mode);
    EXPECT_FALSE(game_mode);
    EXPECT_EQ(player_board(), before);
    EXPECT_EQ(timing, 100);
}

// The stylus stays on column 3 while Y is pressed. Since the flags and `select_colonne` survive,
// the drag goes on with whatever column the shuffle has put in that place.
TEST_F(Play, YShufflesAgainDuringADragAndKeepsTheDragFlags)
{
    open(medium_picture);
    game.frames(50, keys(KEY_L));
    game.frame({});
    game.frame(on_column(3));
    game.frame(on_column(3, KEY_Y));
    EXPECT_TRUE(game_mode);
    EXPECT_EQ(timing, 240);
    EXPECT_TRUE(down_mode);
    EXPECT_TRUE(held_mode);
    EXPECT_EQ(select_colonne, 3);
    EXPECT_TRUE(is_column_permutation(player_board(), solution_board()));
}

struct SolvingReleaseCase {
    std::string name;
    std::uint32_t key;
    // The value game.frame returns: false when the frame ends the game's loop, as SELECT does.
    bool loop_goes_on;
    bool back_in_menu;
};

class SolvingRelease : public Play, public ::testing::WithParamInterface<SolvingReleaseCase> {};

// The winning release and the key arrive in the same frame. The win has to be marked and written
// first, or leaving with B or SELECT would lose it.
TEST_P(SolvingRelease, IsMarkedAndSavedBeforeTheKeyActs)
{
    const SolvingReleaseCase c = GetParam();
    open();
    auto moves = testing_support::solving_moves();
    ASSERT_FALSE(moves.empty());
    // The last move has to be the plain release, because the next line replaces it with a sample
    // that has the key but no touch. The stylus is therefore still lifted in that frame.
    ASSERT_EQ(moves.back(), InputSample{});
    moves.back() = keys(c.key);
    // Plays all moves but the last, which is kept back so that its return value can be checked.
    for (std::size_t n = 0; n + 1 < moves.size(); ++n) game.frame(moves[n]);
    ASSERT_FALSE(victory);

    EXPECT_EQ(game.frame(moves.back()), c.loop_goes_on);
    EXPECT_TRUE(Level[picture_].finished);
    EXPECT_EQ(saved_finished_byte(picture_), 1);
    EXPECT_EQ(succes, 1);
    EXPECT_EQ(menu_mode, c.back_in_menu);
}

INSTANTIATE_TEST_SUITE_P(Keys, SolvingRelease,
                         ::testing::Values(SolvingReleaseCase{"B", KEY_B, true, true},
                                           SolvingReleaseCase{"Select", KEY_SELECT, false, false},
                                           SolvingReleaseCase{"Y", KEY_Y, true, false}),
                         [](const auto& info) { return info.param.name; });

// The solved state: which inputs return to the menu. `before` is the frame that wins.
struct SolvedCase {
    std::string name;
    InputSample before;
    InputSample test;
    bool to_menu;
};

class SolvedState : public Play, public ::testing::WithParamInterface<SolvedCase> {};

// The board is solved by hand and `before` is the frame that notices it. `test` is then the first
// input seen in the solved state.
TEST_P(SolvedState, ReturnsToTheMenuOnlyOnAButtonOrANewTouch)
{
    const SolvedCase c = GetParam();
    open();
    set_player_board(solution_board());
    game.frame(c.before);
    ASSERT_TRUE(victory);
    const Board solved = player_board();

    game.frame(c.test);
    EXPECT_EQ(menu_mode, c.to_menu);
    EXPECT_EQ(game_mode, !c.to_menu);
    EXPECT_EQ(page_courante, picture_ / 9) << "L and R turn no page";
    EXPECT_EQ(player_board(), solved);
    // Holds after the return to the menu too; opening a puzzle is what clears it.
    EXPECT_TRUE(victory) << "the flag stays until a puzzle starts";
}

const InputSample no_input{};
// Lies left of the board, so the victory check still runs with the stylus down. The touch in the
// next frame is then a held one, not a new one.
const InputSample margin_touch = touch(20, 120);

// Any touch with both coordinates above 0 leaves, wherever it is: (1, 1) and (319, 239) do, x = 0
// or y = 0 doesn't. A stylus still down from the winning frame has to be lifted first.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SolvedState,
    ::testing::Values(SolvedCase{"A", no_input, keys(KEY_A), true}, SolvedCase{"B", no_input, keys(KEY_B), true},
                      SolvedCase{"X", no_input, keys(KEY_X), true}, SolvedCase{"Y", no_input, keys(KEY_Y), true},
                      SolvedCase{"TouchNearTopLeft", no_input, touch(1, 1), true},
                      SolvedCase{"TouchNearBottomRight", no_input, touch(319, 239), true},
                      SolvedCase{"TouchOnTheBoard", no_input, on_column(7), true},
                      SolvedCase{"TouchOnTheLeftBorder", no_input, touch(0, 120), false},
                      SolvedCase{"TouchOnTheTopBorder", no_input, touch(160, 0), false},
                      SolvedCase{"StylusStillDown", margin_touch, on_column(7), false},
                      SolvedCase{"L", no_input, keys(KEY_L), false}, SolvedCase{"R", no_input, keys(KEY_R), false},
                      SolvedCase{"Start", no_input, keys(KEY_START), false},
                      SolvedCase{"Directions", no_input, keys(KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT), false},
                      SolvedCase{"Nothing", no_input, no_input, false}),
    [](const auto& info) { return info.param.name; });

// The winning frame is the last that sets `pressed`. If L was held then, it stays true after L is
// let go; if not, holding L and R later doesn't turn it on.
TEST(PlaySolved, PressedKeepsItsValueInTheSolvedState)
{
    for (const bool held_at_win : {true, false}) {
        GameHarness run;
        run.start();
        open_picture(run, easy_picture);
        run.frame({});
        set_player_board(solution_board());
        run.frame(keys(held_at_win ? std::uint32_t{KEY_L} : 0u));
        ASSERT_TRUE(victory);
        run.frames(3, keys(held_at_win ? 0u : std::uint32_t{KEY_L | KEY_R}));
        EXPECT_EQ(pressed, held_at_win);
    }
}

// B is pressed with the stylus still on the board, so no release clears the drag flags. They
// outlast the menu, and `select_colonne` still says 10 when the next puzzle opens.
TEST_F(Play, DragFlagsLeftByBLetTheNextPuzzleStartWithADragStep)
{
    open();
    game.frame(on_column(8));
    game.frame(on_column(10));
    game.frame(on_column(10, KEY_B));
    ASSERT_TRUE(menu_mode);
    EXPECT_TRUE(down_mode);
    EXPECT_TRUE(held_mode);
    game.frame({});
    EXPECT_TRUE(down_mode && held_mode) << "the menu leaves the drag flags alone";

    // The cell under the cursor, touched in the middle of its thumbnail: over a board column.
    const int cell = picture_ % 9;
    const InputSample on_cursor_cell = touch(103 + 70 * (cell % 3), 53 + 70 * (cell / 3));
    // The same sum as for a board column: the thumbnail of cell 0 is touched at x = 103, and (103
    // - 40) / 16 is column 3. It must differ from 10, or the drag step would move nothing.
    const int column_under_stylus = (on_cursor_cell.touch_x - 40) / 16;
    ASSERT_NE(column_under_stylus, 10);
    game.frame(on_cursor_cell);
    ASSERT_TRUE(game_mode);
    // Taken after the frame that opens the puzzle, so it holds the new shuffle before any drag
    // step.
    const Board opened = player_board();
    // The stylus is still down from the touch that opened the picture. With the old flags set,
    // this frame counts as a drag step that takes column 10 to the column under the stylus.
    game.frame(on_cursor_cell);
    EXPECT_EQ(player_board(), with_column_moved(opened, 10, column_under_stylus));
    EXPECT_EQ(select_colonne, column_under_stylus);
    EXPECT_TRUE(held_mode);
}

}  // namespace
