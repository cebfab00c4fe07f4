// Small steps the game and reliability tests share: reading the boards, placing the menu cursor, opening and
// solving a picture, building progress files.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game_harness.hpp"
#include "niveau.h"
#include "variables.h"

namespace game_steps {

using Board = std::array<u16, 225>;
using Column = std::array<u16, 15>;

inline constexpr int catalogue_size = 81;
inline constexpr int save_size = 162;

// A copy of the player's board / of the solution as they are now.
Board player_board();
Board solution_board();
void set_player_board(const Board& board);

Column column_of(const Board& board, int column);
// True when `board` holds the columns of `solution` in some order (equal columns may trade places).
bool is_column_permutation(const Board& board, const Board& solution);
// The board after the held column `from` is taken out and put back in at `to`.
Board with_column_moved(const Board& board, int from, int to);

// A stylus x in the middle of board column c, and a y on the board.
int board_x(int column);
inline constexpr int board_y = 120;

// Only the input step of one frame (no drawing): for sweeps over many samples.
void input_only(testing_support::GameHarness& game, platform::InputSample sample);

// Moves the menu cursor straight to `cell` of `page`, as the menu's own moves leave it.
void put_cursor(int page, int cell);
// Number of catalogue entries whose `selected` flag is set.
int selected_flag_count();
int finished_count();

// Puts the cursor on `picture` and confirms it with A (one frame); the picture must be unlocked.
// Leaves the board as the shuffle made it, unsolved (two columns that differ swapped back if the
// shuffle happened to restore the picture), with A still held.
void open_picture(testing_support::GameHarness& game, int picture);
// From play: the drags that restore the board, through frames. Ends solved.
void solve_with_moves(testing_support::GameHarness& game);
// Opens `picture` and solves it with the stylus.
void open_and_solve(testing_support::GameHarness& game, int picture);

// A progress file: entries below `unlocked_below` unlocked, entries below `finished_below` solved.
std::vector<std::uint8_t> progress_bytes(int unlocked_below, int finished_below);
// The unlocked / finished byte of entry k in a progress file.
std::uint8_t unlocked_byte(const std::vector<std::uint8_t>& bytes, int entry);
std::uint8_t finished_byte(const std::vector<std::uint8_t>& bytes, int entry);

// A picture among 0..17 (unlocked at first run) of the given difficulty (-1: any) whose 15
// columns all differ, or -1.
int picture_with_distinct_columns(int mode);

}  // namespace game_steps
