// The table of the game's globals, read from the game module's own headers.
#include "host/game_globals.hpp"

#include <array>
#include <cstring>

#include "niveau.h"
#include "variables.h"

namespace platform {
namespace {

// clang-format off
#define GAME_GLOBAL(variable) GameGlobal{#variable, static_cast<void*>(&(variable)), sizeof(variable)}
// clang-format on

const std::array globals{
    GAME_GLOBAL(Stylus),
    GAME_GLOBAL(kDown),
    GAME_GLOBAL(kHeld),
    GAME_GLOBAL(menu_mode),
    GAME_GLOBAL(game_mode),
    GAME_GLOBAL(victory),
    GAME_GLOBAL(down_mode),
    GAME_GLOBAL(held_mode),
    GAME_GLOBAL(pressed),
    GAME_GLOBAL(touched),
    GAME_GLOBAL(page_courante),
    GAME_GLOBAL(select),  // named as written: # takes the argument before libc_names.h renames it
    GAME_GLOBAL(selected),
    GAME_GLOBAL(old_selected),
    GAME_GLOBAL(widthmenu),
    GAME_GLOBAL(succes),
    GAME_GLOBAL(niveau_courant),
    GAME_GLOBAL(select_colonne),
    GAME_GLOBAL(number_colonne),
    GAME_GLOBAL(choix_colonne),
    GAME_GLOBAL(temp_colonne),
    GAME_GLOBAL(timing),
    GAME_GLOBAL(total_check),
    GAME_GLOBAL(widthtext),
    GAME_GLOBAL(save_blocked),
    GAME_GLOBAL(font),
    GAME_GLOBAL(Palette),
    GAME_GLOBAL(Level),
    GAME_GLOBAL(colors),
    GAME_GLOBAL(i),
    GAME_GLOBAL(j),
    GAME_GLOBAL(colonnes),
    GAME_GLOBAL(lignes),
    GAME_GLOBAL(level_courant_top),
    GAME_GLOBAL(level_courant_bottom),
};

#undef GAME_GLOBAL

}  // namespace

std::span<const GameGlobal> game_globals() { return globals; }

void reset_game_globals()
{
    for (const GameGlobal& global : globals) std::memset(global.address, 0, global.size);
}

}  // namespace platform
