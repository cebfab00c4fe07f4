// The game module's global state as a process start gives it: every variable zero, false or null
// (the picture data is constant and stays). Starting the game again in the same process (the
// page's Play again, the tests) sets them back first, then calls StartGame.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

// One global of the game module: its name in the game's code, where it lives and its size.
struct GameGlobal {
    std::string_view name;
    void* address;
    std::size_t size;
};

// Every variable the game module declares in its headers, each once.
std::span<const GameGlobal> game_globals();

// Every one of them back to zero, as at a process start. Call it before StartGame, never while a
// game runs (the font and the palette texture would be lost, not freed: StopGame first).
void reset_game_globals();

}  // namespace platform
