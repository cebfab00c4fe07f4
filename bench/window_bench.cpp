// The window program under a virtual X server (Xvfb, started here): the share of a core it takes
// at the default pace, idle in the menu and dragging a column without pause, and the passes a
// second it reaches unpaced in the menu; the same drag fullscreen on displays of 1920 x 1080,
// 2560 x 1440 and 3840 x 2160, with the X server's own share and the peak memory; and the
// window's start. Each figure but the start's is the difference between a long and a short run,
// so the window's start-up and closing drop out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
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

// One display of each size for the window benchmarks (1600 x 1600 unless a size is given);
// null when Xvfb cannot start.
VirtualDisplay* display(const std::string& screen = "1600x1600x24")
{
    static std::map<std::string, std::unique_ptr<VirtualDisplay>> servers;
    auto& server = servers[screen];
    if (!server) {
        server = std::make_unique<VirtualDisplay>();
        if (!server->start(screen.c_str())) server->stop();
    }
    return server->pid() > 0 ? server.get() : nullptr;
}

// The X server's user and system time so far, from /proc/PID/stat.
double server_cpu_seconds(const VirtualDisplay& server)
{
    std::ifstream stat("/proc/" + std::to_string(server.pid()) + "/stat");
    std::string field;
    double ticks = 0;
    // Fields 14 and 15 (utime, stime); the second field, the name in brackets, holds no space here.
    for (int number = 1; number <= 15 && stat >> field; ++number)
        if (number >= 14) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct WindowRun {
    ChildRun child;
    double server_cpu_seconds = 0;
};

WindowRun run_window(const VirtualDisplay& server, const std::vector<std::string>& arguments, const ScratchFolder& card,
                     bool fullscreen = false)
{
    std::vector<std::string> full{"--sdmc", card.path().string(), "--config-dir", (card.path() / "config").string()};
    if (fullscreen)
        full.push_back("--fullscreen");
    else
        full.insert(full.end(), {"--scale", "2"});
    full.insert(full.begin(), arguments.begin(), arguments.end());
    std::filesystem::remove(card.path() / "TESSERAVOLTIX_2DS.sav");
    std::filesystem::remove_all(card.path() / "config");  // no kept size or fullscreen
    setenv("DISPLAY", server.name().c_str(), 1);
    const double server_before = server_cpu_seconds(server);
    WindowRun run{run_child(PROGRAM_FILE, full), 0};
    run.server_cpu_seconds = server_cpu_seconds(server) - server_before;
    if (run.child.exit_status != 0)
        throw std::runtime_error("the window exited with status " + std::to_string(run.child.exit_status));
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

// Runs the window long and short once per iteration; CPU and passes over the differences.
template <typename RunOf>
void measure(benchmark::State& state, RunOf run_of, int long_run)
{
    double wall = 0;
    double cpu = 0;
    double server_cpu = 0;
    long peak_kib = 0;
    for (auto _ : state) {
        const WindowRun longer = run_of(long_run);
        const WindowRun shorter = run_of(short_passes);
        wall += longer.child.seconds - shorter.child.seconds;
        cpu += longer.child.cpu_seconds - shorter.child.cpu_seconds;
        server_cpu += longer.server_cpu_seconds - shorter.server_cpu_seconds;
        peak_kib = std::max({peak_kib, longer.child.peak_memory_kib, shorter.child.peak_memory_kib});
        state.SetIterationTime(longer.child.seconds - shorter.child.seconds);
    }
    state.counters["core_percent"] = 100.0 * cpu / wall;
    state.counters["x_server_percent"] = 100.0 * server_cpu / wall;
    state.counters["passes_per_s"] = (long_run - short_passes) * static_cast<double>(state.iterations()) / wall;
    state.counters["peak_MiB"] = static_cast<double>(peak_kib) / 1024.0;
}

void skip_without_xvfb(benchmark::State& state)
{
    state.SkipWithError("Xvfb (Debian package xvfb) is not installed or did not start");
}

void BM_Window_IdleMenu(benchmark::State& state)
{
    try {
        const VirtualDisplay* server = display();
        if (server == nullptr) return skip_without_xvfb(state);
        ScratchFolder card;
        const std::string fps = std::to_string(state.range(0));
        measure(
            state,
            [&](int passes) {
                return run_window(*server, {"--fps", fps, "--frames", std::to_string(passes)}, card);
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

// The drag in a window of twice the handheld's size (range 0) or fullscreen on a display that
// many pixels wide (16:9).
void BM_Window_Drag(benchmark::State& state)
{
    try {
        const int width = static_cast<int>(state.range(0));
        const bool fullscreen = width > 0;
        const VirtualDisplay* server =
            fullscreen ? display(std::to_string(width) + "x" + std::to_string(width * 9 / 16) + "x24") : display();
        if (server == nullptr) return skip_without_xvfb(state);
        ScratchFolder card;
        ScratchFolder scripts;
        const auto long_script = drag_script(scripts, long_passes);
        const auto short_script = drag_script(scripts, short_passes);
        measure(
            state,
            [&](int passes) {
                const auto& script = passes == long_passes ? long_script : short_script;
                return run_window(*server, {"--input", script.string()}, card, fullscreen);
            },
            long_passes);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_Window_Drag)
    ->ArgName("fullscreen_width")
    ->Arg(0)
    ->Arg(1920)
    ->Arg(2560)
    ->Arg(3840)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3);

// The window's start: a run of one pass at twice the handheld's size, from its fork to its exit.
void BM_Window_Start(benchmark::State& state)
{
    try {
        const VirtualDisplay* server = display();
        if (server == nullptr) return skip_without_xvfb(state);
        ScratchFolder card;
        double cpu = 0;
        long peak_kib = 0;
        for (auto _ : state) {
            const WindowRun run = run_window(*server, {"--frames", "1"}, card);
            state.SetIterationTime(run.child.seconds);
            cpu += run.child.cpu_seconds;
            peak_kib = std::max(peak_kib, run.child.peak_memory_kib);
        }
        state.counters["cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
        state.counters["peak_MiB"] = static_cast<double>(peak_kib) / 1024.0;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_Window_Start)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace
}  // namespace bench
