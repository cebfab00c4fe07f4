// The state rules: one mode, one selected entry under the cursor, a board made of the solution's
// columns, counters in their ranges.
#include "game_rules.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "niveau.h"
#include "variables.h"

namespace testing_support {
namespace {

using Column = std::array<u16, 15>;

// Cells are stored row by row, so a column is gathered with a stride of 15. Sorting drops the
// order of the columns but keeps duplicates, so two results are equal exactly when both boards
// hold the same columns equally often.
std::array<Column, 15> columns_of(const u16* board)
{
    std::array<Column, 15> columns{};
    for (int column = 0; column < 15; ++column)
        for (int row = 0; row < 15; ++row) columns[column][row] = board[row * 15 + column];
    std::sort(columns.begin(), columns.end());
    return columns;
}

// Counts over the whole table, so a flag left behind on another page is found too.
int selected_entries()
{
    return static_cast<int>(
        std::count_if(std::begin(Level), std::end(Level), [](const images& e) { return e.selected; }));
}

int finished_entries()
{
    return static_cast<int>(
        std::count_if(std::begin(Level), std::end(Level), [](const images& e) { return e.finished; }));
}

}  // namespace

bool board_is_column_permutation() { return columns_of(level_courant_bottom) == columns_of(level_courant_top); }

// Reports the first broken rule only, and the order matters: page and cell are checked before
// `selected`, which must equal page * 9 + cell. That keeps it within 0 to 80 before it is used as
// an index into Level.
std::string broken_game_rule(bool puzzle_seen)
{
    using std::to_string;
    // Equal flags mean either both modes at once or none.
    if (menu_mode == game_mode) return "menu_mode and game_mode are both " + to_string(menu_mode);
    if (page_courante < 0 || page_courante > 8) return "page_courante " + to_string(page_courante);
    if (select < 0 || select > 8) return "select " + to_string(select);
    if (selected != page_courante * 9 + select)
        return "selected " + to_string(selected) + " is not page " + to_string(page_courante) + " cell " +
               to_string(select);
    // The count alone would accept a single flag on the wrong entry, so the entry under the cursor
    // is tested as well.
    if (selected_entries() != 1 || !Level[selected].selected)
        return to_string(selected_entries()) + " entries are selected, entry " + to_string(selected) +
               (Level[selected].selected ? " among them" : " not among them");
    if (game_mode && niveau_courant != selected)
        return "playing " + to_string(niveau_courant) + " with the cursor on " + to_string(selected);
    if (puzzle_seen && !board_is_column_permutation()) return "the board is not a column permutation of the solution";
    // Holds in one direction: a victory needs equal boards, but equal boards without a victory are
    // not reported.
    if (game_mode && victory &&
        !std::equal(std::begin(level_courant_bottom), std::end(level_courant_bottom), std::begin(level_courant_top)))
        return "solved, but the board differs from the solution";
    if (touched) return "touched is still set";
    if (timing > 240) return "timing " + to_string(timing);
    if (select_colonne > 14) return "select_colonne " + to_string(select_colonne);
    // `succes` is a stored count; here it is compared with the finished flags counted afresh.
    if (succes != finished_entries())
        return "succes " + to_string(succes) + " but " + to_string(finished_entries()) + " solved";
    return {};
}

}  // namespace testing_support
