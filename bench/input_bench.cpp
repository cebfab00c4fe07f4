// The game's own input steps in play: dealing a board, and one frame's ManageInput mid-drag.
#include <benchmark/benchmark.h>

#include <exception>

#include "scenes.hpp"
#include "variables.h"

namespace bench {
namespace {

using testing_support::GameHarness;
using testing_support::touch;

void BM_Input_InitLevel(benchmark::State& state)
{
    GameHarness game;
    if (!open_or_skip(state, game, open_busiest_puzzle)) return;
    for (auto _ : state) {
        InitLevel();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Input_InitLevel);

// The held column swings between the board's two ends: each frame moves it across 14 columns.
void BM_Input_ManageInputDragging(benchmark::State& state)
{
    GameHarness game;
    if (!open_or_skip(state, game, open_busiest_puzzle)) return;
    victory = false;  // the drag goes on
    bool at_left = true;
    for (auto _ : state) {
        game.host().push(touch(at_left ? 270 : 50, 120));
        at_left = !at_left;
        ManageInput();
        benchmark::ClobberMemory();
    }
    if (!held_mode) state.SkipWithError("the column was dropped during the drag");
}
BENCHMARK(BM_Input_ManageInputDragging);

}  // namespace
}  // namespace bench
