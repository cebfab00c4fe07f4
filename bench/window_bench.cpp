// The window program under a virtual X server (Xvfb, started here): the share of a core it takes
// at the default pace, idle in the menu and dragging a column without pause, and the passes a
// second it reaches unpaced in the menu. Each figure is the difference between a long and a short
// run, so the window's start-up and closing drop out; the X server's own time is not counted.
#include <benchmark/benchmark.h>

#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "probed_run.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"

namespace bench {
namespace {

constexpr int short_passes = 60;
constexpr int long_passes = 360;  // six seconds at the default pace
constexpr int long_unpaced_passes = 3060;

// One display for every window benchmark; null when Xvfb cannot start.
VirtualDisplay* display()
{
    static VirtualDisplay server;
    static const bool running = server.start();
    return running ? &server : nullptr;
}

ChildRun run_window(const std::vector<std::string>& arguments, const ScratchFolder& card)
{
    std::vector<std::string> full{
        "--scale", "2", "--sdmc", card.path().string(), "--config-dir", (card.path() / "config").string()};
    full.insert(full.begin(), arguments.begin(), arguments.end());
    std::filesystem::remove(card.path() / "TESSERAVOLTIX_2DS.sav");
    const ChildRun run = run_child(PROGRAM_FILE, full);
    if (run.exit_status != 0)
        throw std::runtime_error("the window exited with status " + std::to_string(run.exit_status));
    return run;
}

// A picture opened from the menu (two taps on the first cell), then the stylus dragged across
// the board and back for `drag_passes` passes.
std::filesystem::path drag_script(const ScratchFolder& folder, int drag_passes)
{
    const auto file = folder.path() / ("drag-" + std::to_string(drag_passes) + ".txt");
    std::ofstream text(file);
    text << "seed 1\n100,53\n\n100,53\n\n10*\n";
    for (int pass = 0; pass < drag_passes; ++pass) {
        const int step = pass % 60;
        text << 60 + 4 * (step < 30 ? step : 60 - step) << ",100\n";
    }
    return file;
}

struct Difference {
    double wall_seconds;
    double cpu_seconds;
};

// Runs the window long and short once per iteration; CPU and passes over the differences.
template <typename RunOf>
void measure(benchmark::State& state, RunOf run_of, int long_run)
{
    if (display() == nullptr) {
        state.SkipWithError("Xvfb (Debian package xvfb) is not installed or did not start");
        return;
    }
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        const ChildRun longer = run_of(long_run);
        const ChildRun shorter = run_of(short_passes);
        wall += longer.seconds - shorter.seconds;
        cpu += longer.cpu_seconds - shorter.cpu_seconds;
        state.SetIterationTime(longer.seconds - shorter.seconds);
    }
    state.counters["core_percent"] = 100.0 * cpu / wall;
    state.counters["passes_per_s"] = (long_run - short_passes) * static_cast<double>(state.iterations()) / wall;
}

void BM_Window_IdleMenu(benchmark::State& state)
{
    try {
        ScratchFolder card;
        const std::string fps = std::to_string(state.range(0));
        measure(
            state,
            [&](int passes) {
                return run_window({"--fps", fps, "--frames", std::to_string(passes)}, card);
            },
            state.range(0) == 0 ? long_unpaced_passes : long_passes);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_Window_IdleMenu)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3);

void BM_Window_Drag(benchmark::State& state)
{
    try {
        ScratchFolder card;
        ScratchFolder scripts;
        const auto long_script = drag_script(scripts, long_passes);
        const auto short_script = drag_script(scripts, short_passes);
        measure(
            state,
            [&](int passes) {
                return run_window({"--input", (passes == long_passes ? long_script : short_script).string()}, card);
            },
            long_passes);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_Window_Drag)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace bench
