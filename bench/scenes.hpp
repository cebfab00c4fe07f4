// The game states the benchmarks draw, reached through the game's own input where play reaches them.
#pragma once

#include <vector>

#include <benchmark/benchmark.h>

#include "game_harness.hpp"
#include "render/draw_capture.hpp"

namespace bench {

// The clock reading at start-up: it seeds the shuffle, so every run deals the same boards.
inline constexpr std::uint32_t bench_seed = 2016;

// Menu page 2 with the cursor on its first slot: the page is locked, so the unlock hint shows, and
// the title screen is on top. The frame with the most rectangles (2,035) and texts (13 below).
// Throws std::runtime_error when the game did not get there.
void open_busiest_menu(testing_support::GameHarness& game);

// A MEDIUM picture with a column held mid-drag and L held, so the top screen shows the preview.
// The solved overlay is switched on as well (play never shows it during a drag): the most a
// puzzle frame can draw.
void open_busiest_puzzle(testing_support::GameHarness& game);

// Brings the game to a scene with `open`; when that fails, skips the benchmark with the reason.
bool open_or_skip(benchmark::State& state, testing_support::GameHarness& game,
                  void (*open)(testing_support::GameHarness&));

// Draws one frame of both screens as the game loop does, recording it; gives the two frames.
std::vector<platform::CapturedFrame> capture_one_frame();

}  // namespace bench
