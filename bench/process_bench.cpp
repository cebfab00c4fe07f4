// The whole program as a child process: a one-frame headless run, 10,000 frames of scripted play
// without dumps (drawn, and with --no-draw), 3,000 with and without dumps, and the longest script
// a run may play, with the child's peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "probed_run.hpp"
#include "scenes.hpp"
#include "scratch_folder.hpp"
#include "scripted_play.hpp"

namespace bench {
namespace {

constexpr std::size_t scripted_frames = 10'000;
constexpr std::size_t dumped_frames = 3'000;

// Runs the program once per iteration from an empty SD folder; reports its peak memory.
void run_program(benchmark::State& state, const std::vector<std::string>& arguments, const ScratchFolder& card,
                 double frames_per_run, const std::vector<std::uint8_t>* expected_progress = nullptr)
{
    std::vector<std::string> full_arguments = arguments;
    full_arguments.insert(full_arguments.end(), {"--sdmc", card.path().string()});
    const auto progress_file = card.path() / "TESSERAVOLTIX_2DS.sav";
    long peak_kib = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Each run must start without progress; a file left by the run before would change what
        // the same input does. Removing a file that is not there is no error.
        std::filesystem::remove(progress_file);
        const ChildRun run = run_child(PROGRAM_FILE, full_arguments);
        // The probe's own measurement of the program, so starting the probe and removing the file
        // stay out of the result.
        state.SetIterationTime(run.seconds);
        if (run.exit_status != 0) {
            state.SkipWithError(("the program exited with status " + std::to_string(run.exit_status)).c_str());
            break;
        }
        peak_kib = std::max(peak_kib, run.peak_memory_kib);
        seconds += run.seconds;
    }
    // After a failed run the counters would be meaningless, and `seconds` may still be 0.
    if (state.error_occurred()) return;
    // Compares what the last iteration left, since each one removes the file before it. A
    // difference means the child did not play the session that the script was recorded from.
    if (expected_progress && testing_support::read_bytes(progress_file) != *expected_progress) {
        state.SkipWithError("the program's progress file differs from the in-process play's");
        return;
    }
    state.counters["peak_MiB"] = static_cast<double>(peak_kib) / 1024.0;
    // All frames over all the time: 3 iterations of 10,000 frames in 1.5 s in total give 20,000.
    state.counters["frames_per_s"] = frames_per_run * static_cast<double>(state.iterations()) / seconds;
}

void BM_Process_HeadlessOneFrame(benchmark::State& state)
{
    try {
        ScratchFolder card;
        run_program(state, {"--headless", "--frames", "1", "--seed", "1"}, card, 1);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
// Repetitions set here win over the program's default flag, so the median is taken over 3
// repetitions of 20 runs each.
BENCHMARK(BM_Process_HeadlessOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// The program's arguments for a headless run of `play`, its script written into `scripts`.
std::vector<std::string> playing(const ScriptedPlay& play, const ScratchFolder& scripts)
{
    const auto script_file = scripts.path() / "play.txt";
    std::ofstream(script_file) << platform::write_input_script(play.script);
    return {"--headless", "--input", script_file.string()};
}

// Plays 10,000 frames of scripted play; argument 1 adds --no-draw.
void BM_Process_ScriptedPlay(benchmark::State& state)
{
    const bool no_draw = state.range(0) != 0;
    try {
        ScratchFolder card;
        ScratchFolder scripts;
        const ScriptedPlay play = make_scripted_play(scripted_frames, bench_seed);
        std::vector<std::string> arguments = playing(play, scripts);
        if (no_draw) arguments.push_back("--no-draw");
        run_program(state, arguments, card, static_cast<double>(scripted_frames), &play.progress_file);
        state.counters["pictures_solved"] = play.pictures_solved;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_Process_ScriptedPlay)
    ->ArgName("no_draw")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

// 3,000 frames of scripted play, argument 1 dumping every frame (--dump): what the dumps cost
// against the same run without them.
void BM_Process_DumpedPlay(benchmark::State& state)
{
    const bool dump = state.range(0) != 0;
    try {
        ScratchFolder card;
        ScratchFolder scripts;
        ScratchFolder dumps;
        const ScriptedPlay play = make_scripted_play(dumped_frames, bench_seed);
        std::vector<std::string> arguments = playing(play, scripts);
        if (dump) arguments.insert(arguments.end(), {"--dump", dumps.path().string()});
        run_program(state, arguments, card, static_cast<double>(dumped_frames), &play.progress_file);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_Process_DumpedPlay)
    ->ArgName("dump")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

// The longest script a run may play: 10,000,000 frames in 200 lines (mostly idle, a step right
// now and then), with --no-draw, so that the run's memory is the script's and not the pictures'.
void BM_Process_LongestScript(benchmark::State& state)
{
    try {
        ScratchFolder card;
        ScratchFolder scripts;
        const auto script_file = scripts.path() / "long.txt";
        std::ofstream text(script_file);
        text << "seed 1\n";
        for (int step = 0; step < 100; ++step) text << "99999*\nRIGHT\n";
        text.close();
        const std::vector<std::string> arguments{"--headless", "--no-draw", "--input", script_file.string()};
        run_program(state, arguments, card, static_cast<double>(platform::max_script_frames));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_Process_LongestScript)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

}  // namespace
}  // namespace bench
