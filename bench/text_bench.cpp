// The text path on its own: the busiest menu page's 13 lines with their glyphs cached, and the
// first rasterisation of a glyph in a freshly loaded font.
#include <benchmark/benchmark.h>

#include <exception>

#include "render/screens.hpp"
#include "scenes.hpp"
#include "sftd.h"
#include "variables.h"

namespace bench {
namespace {

using testing_support::GameHarness;

void BM_Text_MenuPageLines(benchmark::State& state)
{
    GameHarness game;
    std::vector<platform::CapturedText> lines;
    try {
        open_busiest_menu(game);
        lines = capture_one_frame()[GFX_BOTTOM].texts;  // drawn once already: every glyph is cached
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (auto _ : state) {
        sf2d_start_frame(GFX_BOTTOM, GFX_LEFT);
        for (const platform::CapturedText& line : lines)
            sftd_draw_textf(font, line.x, line.y, line.colour, line.size, "%s", line.line.c_str());
        sf2d_end_frame();
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_Text_MenuPageLines)->Unit(benchmark::kMicrosecond);

// Measuring a one-letter line in a new font rasterises its glyph (the font's loading is not timed).
void BM_Text_FirstRasterisationOfAGlyph(benchmark::State& state)
{
    GameHarness game;
    game.start(bench_seed);
    for (auto _ : state) {
        state.PauseTiming();
        sftd_font* fresh = sftd_load_font_mem(MiniSet2_ttf, MiniSet2_ttf_size);
        state.ResumeTiming();
        benchmark::DoNotOptimize(sftd_get_text_width(fresh, 8, "W"));
        state.PauseTiming();
        sftd_free_font(fresh);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Text_FirstRasterisationOfAGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
