// The rules the game's state keeps at the end of every frame, checked from outside the game.
#pragma once

#include <string>

namespace testing_support {

// What the state breaks, or empty when every rule holds. `puzzle_seen`: a puzzle was opened
// since start-up, so the boards hold a picture.
std::string broken_game_rule(bool puzzle_seen);

// True when the player's board holds the solution's columns in some order.
bool board_is_column_permutation();

}  // namespace testing_support
