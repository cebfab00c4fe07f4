// Reaching the benchmarked game states with the game's own input, and capturing one frame.
#include "scenes.hpp"

#include <stdexcept>

#include "variables.h"

namespace bench {
namespace {

using testing_support::GameHarness;
using testing_support::keys;
using testing_support::touch;

void require(bool condition, const char* what)
{
    if (!condition) throw std::runtime_error(what);
}

// A tap on menu cell `cell` (0..8) of the current page: touch, then release.
void tap_cell(GameHarness& game, int cell)
{
    game.frame(touch(100 + 70 * (cell % 3), 53 + 70 * (cell / 3)));
    game.frame();
}

}  // namespace

void open_busiest_menu(GameHarness& game)
{
    game.start(bench_seed);
    for (int page = 1; page <= 2; ++page) {
        game.frame(keys(KEY_R));
        game.frame();
    }
    require(page_courante == 2, "the menu did not turn to page 2");
    require(!Level[18].unlocked && Level[18].selected, "page 2 should be locked with its first slot selected");
}

void open_busiest_puzzle(GameHarness& game)
{
    constexpr int medium_picture = 3;  // page 0, first slot of the MEDIUM row
    game.start(bench_seed);
    tap_cell(game, medium_picture);  // selects
    tap_cell(game, medium_picture);  // opens
    require(game_mode && niveau_courant == medium_picture, "the MEDIUM picture did not open");
    require(Level[medium_picture].mode == 1, "picture 3 is not a MEDIUM one");
    game.frame(touch(120, 120));         // picks up column 5
    game.frame(touch(203, 131, KEY_L));  // holds it over column 10, L shows the preview
    require(held_mode && pressed && timing > 0, "the drag with the preview did not start");
    victory = true;
}

bool open_or_skip(benchmark::State& state, GameHarness& game, void (*open)(GameHarness&))
{
    try {
        open(game);
        return true;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return false;
    }
}

std::vector<platform::CapturedFrame> capture_one_frame()
{
    std::vector<platform::CapturedFrame> frames;
    platform::capture_frames(&frames);
    printTop();
    printBottom();
    platform::capture_frames(nullptr);
    sf2d_swapbuffers();
    require(frames.size() == 2, "one frame should have been captured on each screen");
    return frames;
}

}  // namespace bench
