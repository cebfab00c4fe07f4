// Whole frames through the game's own printTop/printBottom into the headless host, and the busiest
// frame's rectangles replayed by the floor, our canvas core and SDL2's software renderer.
#include <benchmark/benchmark.h>

#include <exception>

#include "headless/headless_host.hpp"
#include "reference_renderers.hpp"
#include "scenes.hpp"
#include "system/host.hpp"
#include "variables.h"

namespace bench {
namespace {

using testing_support::GameHarness;

// The game's frame as its loop draws it, handed to a headless host that writes no PNG.
void draw_frames_into_headless_host(benchmark::State& state, bool keep_preview_running)
{
    platform::HeadlessHost host(platform::HeadlessSettings{});
    platform::install_host(&host);
    for (auto _ : state) {
        if (keep_preview_running) timing = 240;  // the MEDIUM preview would run out after 240 frames
        printTop();
        printBottom();
        sf2d_swapbuffers();
    }
    benchmark::DoNotOptimize(host.last_frame().pixels[0]);
    platform::install_host(nullptr);
}

void BM_BusiestFrame_Ours(benchmark::State& state)
{
    GameHarness game;
    try {
        open_busiest_menu(game);
        const auto frames = capture_one_frame();
        state.counters["rectangles"] = static_cast<double>(frames[0].rectangles.size() + frames[1].rectangles.size());
        state.counters["texts"] = static_cast<double>(frames[0].texts.size() + frames[1].texts.size());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    draw_frames_into_headless_host(state, false);
}
BENCHMARK(BM_BusiestFrame_Ours)->Unit(benchmark::kMicrosecond);

// The rectangles and clears of one busiest frame, captured from the game.
std::vector<platform::CapturedFrame> busiest_frame_draws()
{
    GameHarness game;
    open_busiest_menu(game);
    return capture_one_frame();
}

void BM_BusiestFrame_Floor(benchmark::State& state)
{
    const auto frames = busiest_frame_draws();
    ScreenBuffers buffers;
    for (auto _ : state) {
        draw_floor(frames, buffers);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BusiestFrame_Floor)->Unit(benchmark::kMicrosecond);

void BM_BusiestFrame_FloorWmemset(benchmark::State& state)
{
    const auto frames = busiest_frame_draws();
    ScreenBuffers buffers;
    for (auto _ : state) {
        draw_floor_with_wmemset(frames, buffers);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BusiestFrame_FloorWmemset)->Unit(benchmark::kMicrosecond);

// Our renderer on the captured rectangles alone, through the sf2d_ calls onto its own screens:
// the frame as it was (nothing to draw again), or every rectangle a pixel off from the frame
// before, so that every frame is drawn whole.
void BM_BusiestFrame_OurRectangles(benchmark::State& state)
{
    const auto frames = busiest_frame_draws();
    const bool moved = state.range(0) != 0;
    sf2d_init();
    int shift = 0;
    for (auto _ : state) {
        if (moved) shift = 1 - shift;
        draw_with_our_screens(frames, shift);
        benchmark::ClobberMemory();
    }
    sf2d_fini();
}
BENCHMARK(BM_BusiestFrame_OurRectangles)->ArgName("every_call_moved")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Also counts the pixels where SDL2's result differs from ours (0: the same picture).
void BM_BusiestFrame_Sdl2Software(benchmark::State& state)
{
    const auto frames = busiest_frame_draws();
    ScreenBuffers buffers;
    try {
        SdlSoftwareReference sdl(buffers);
        for (auto _ : state) {
            sdl.draw(frames);
            benchmark::ClobberMemory();
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    ScreenBuffers ours;
    draw_with_our_canvas(frames, ours);
    state.counters["differing_pixels"] = static_cast<double>(count_differences(buffers, ours));
}
BENCHMARK(BM_BusiestFrame_Sdl2Software)->Unit(benchmark::kMicrosecond);

void BM_PuzzleFrame_DragSolvedPreview(benchmark::State& state)
{
    GameHarness game;
    if (!open_or_skip(state, game, open_busiest_puzzle)) return;
    draw_frames_into_headless_host(state, true);
}
BENCHMARK(BM_PuzzleFrame_DragSolvedPreview)->Unit(benchmark::kMicrosecond);

// The puzzle frame's rectangles and clears alone (its translucent overlay among them), through
// the sf2d_ calls onto our screens: no text, no host.
void BM_PuzzleFrame_OurRectangles(benchmark::State& state)
{
    GameHarness game;
    if (!open_or_skip(state, game, open_busiest_puzzle)) return;
    const auto frames = capture_one_frame();
    const bool moved = state.range(0) != 0;
    int shift = 0;
    for (auto _ : state) {
        if (moved) shift = 1 - shift;
        draw_with_our_screens(frames, shift);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PuzzleFrame_OurRectangles)->ArgName("every_call_moved")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
