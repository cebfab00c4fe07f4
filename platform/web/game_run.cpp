// The game's main, StartGame, PlayFrame and StopGame, run from the page's loops.
#include "web/game_run.hpp"

#include "3ds.h"
#include "host/game_globals.hpp"

// The game module's main in its three steps (source/main.cpp).
void StartGame();
bool PlayFrame();
void StopGame();

namespace platform {

GameRun::GameRun(Host& host, const std::filesystem::path& sd_folder, std::optional<std::uint64_t> seed) : host_(host)
{
    services_.emplace(sd_folder, RenameRule::replace, seed, host);
    reset_game_globals();
    StartGame();
}

bool GameRun::pass()
{
    if (!services_) return false;
    if (aptMainLoop() && PlayFrame()) return true;
    StopGame();
    services_.reset();
    host_.finish();
    return false;
}

}  // namespace platform
