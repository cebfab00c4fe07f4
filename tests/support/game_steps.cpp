// Small steps the game tests share (see game_steps.hpp).
#include "game_steps.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "3ds.h"

namespace game_steps {

using testing_support::GameHarness;

Board player_board()
{
    Board board;
    std::memcpy(board.data(), level_courant_bottom, sizeof level_courant_bottom);
    return board;
}

Board solution_board()
{
    Board board;
    std::memcpy(board.data(), level_courant_top, sizeof level_courant_top);
    return board;
}

// Replaces the cells alone; `victory` and the other state stay as they were.
void set_player_board(const Board& board)
{
    std::memcpy(level_courant_bottom, board.data(), sizeof level_courant_bottom);
}

Column column_of(const Board& board, int column)
{
    Column cells;
    for (int row = 0; row < 15; ++row) cells[row] = board[row * 15 + column];
    return cells;
}

bool is_column_permutation(const Board& board, const Board& solution)
{
    std::vector<Column> have;
    std::vector<Column> want;
    for (int c = 0; c < 15; ++c) {
        have.push_back(column_of(board, c));
        want.push_back(column_of(solution, c));
    }
    // Arrays compare cell by cell from row 0, so equal sets of columns sort into the same
    // sequence.
    std::sort(have.begin(), have.end());
    std::sort(want.begin(), want.end());
    return have == want;
}

// `to` is the column's final place, counted after the removal. Moving 1 to 3 in A B C D E leaves A
// C D E and then gives A C D B E, so no adjustment is needed for a move to the right.
Board with_column_moved(const Board& board, int from, int to)
{
    std::vector<Column> columns;
    for (int c = 0; c < 15; ++c) columns.push_back(column_of(board, c));
    const Column held = columns[from];
    columns.erase(columns.begin() + from);
    columns.insert(columns.begin() + to, held);
    Board moved;
    for (int c = 0; c < 15; ++c)
        for (int row = 0; row < 15; ++row) moved[row * 15 + c] = columns[c][row];
    return moved;
}

// Column 0 gives 48 and column 14 gives 272.
int board_x(int column) { return 40 + 16 * column + 8; }

// The sample is the one read now only if the host's queue was empty before.
void input_only(GameHarness& game, platform::InputSample sample)
{
    game.host().push(sample);
    ManageInput();
}

void put_cursor(int page, int cell)
{
    // The old flag is cleared while `selected` still names the old entry; later its index would be
    // lost and two entries would stay flagged.
    Level[selected].selected = false;
    page_courante = page;
    select = cell;
    selected = page * 9 + cell;
    Level[selected].selected = true;
    // Runs last, when page and cursor are both in place.
    InitMenu();
}

int selected_flag_count()
{
    return static_cast<int>(std::count_if(Level, Level + catalogue_size, [](const images& p) { return p.selected; }));
}

int finished_count()
{
    return static_cast<int>(std::count_if(Level, Level + catalogue_size, [](const images& p) { return p.finished; }));
}

// Swaps back two columns that differ when the shuffle restored the picture by chance.
static void make_unsolved()
{
    if (player_board() != solution_board()) return;
    const Board board = player_board();
    // Takes the first column that differs from column 0 and moves it to the front. Column 0 then
    // surely changes: A A B C becomes B A A C.
    for (int c = 1; c < 15; ++c) {
        if (column_of(board, c) != column_of(board, 0)) {
            set_player_board(with_column_moved(board, c, 0));
            return;
        }
    }
    throw std::logic_error("a picture whose columns are all equal cannot be shuffled");
}

void open_picture(GameHarness& game, int picture)
{
    if (!Level[picture].unlocked) throw std::logic_error("open_picture needs an unlocked picture");
    // Nine cells to a page: picture 31 is cell 4 of page 3.
    put_cursor(picture / 9, picture % 9);
    // A frame without keys first, so that A counts as newly pressed in the next one even if it was
    // held before.
    game.frame(testing_support::keys(0));
    game.frame(testing_support::keys(KEY_A));
    if (!game_mode || niveau_courant != picture) throw std::logic_error("A did not open the picture");
    make_unsolved();
}

void solve_with_moves(GameHarness& game)
{
    // Releases whatever is still held, such as the A from open_picture(), so the first drag starts
    // from a clean touch-down. The moves are computed after this frame, from the board it leaves.
    game.frame({});
    for (const auto& sample : testing_support::solving_moves()) game.frame(sample);
}

void open_and_solve(GameHarness& game, int picture)
{
    open_picture(game, picture);
    solve_with_moves(game);
    if (!victory) throw std::logic_error("the solving moves did not solve the picture");
}

std::vector<std::uint8_t> progress_bytes(int unlocked_below, int finished_below)
{
    // progress_bytes(18, 2) sets the even bytes 0 to 34 and the odd bytes 1 and 3. The two limits
    // are independent, so a file with solved but locked entries can be built as well.
    std::vector<std::uint8_t> bytes(save_size, 0);
    for (int k = 0; k < catalogue_size; ++k) {
        bytes[2 * k] = k < unlocked_below ? 1 : 0;
        bytes[2 * k + 1] = k < finished_below ? 1 : 0;
    }
    return bytes;
}

// at() makes a file that is too short throw instead of being read past its end.
std::uint8_t unlocked_byte(const std::vector<std::uint8_t>& bytes, int entry) { return bytes.at(2 * entry); }
std::uint8_t finished_byte(const std::vector<std::uint8_t>& bytes, int entry) { return bytes.at(2 * entry + 1); }

int picture_with_distinct_columns(int mode)
{
    for (int picture = 0; picture < 18; ++picture) {
        // The difficulty is the cell's group of three within its page: picture 13 is cell 4, so
        // mode 1. A negative mode skips the filter.
        if (mode >= 0 && picture % 9 / 3 != mode) continue;
        std::vector<Column> columns;
        Board cells;
        std::copy(level[picture], level[picture] + 225, cells.begin());
        for (int c = 0; c < 15; ++c) columns.push_back(column_of(cells, c));
        std::sort(columns.begin(), columns.end());
        // After the sort equal columns are neighbours, so one pass finds any duplicate.
        if (std::adjacent_find(columns.begin(), columns.end()) == columns.end()) return picture;
    }
    return -1;
}

}  // namespace game_steps
