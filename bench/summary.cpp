// Collecting results as they are reported, and the summary table with its ratios.
#include "summary.hpp"

#include <cstdio>

namespace bench {
namespace {

// Goals, as ratios measured in one run on one machine.
constexpr double most_menu_over_floor = 1.5;
// These limits only decide the verdicts. The goal texts printed beside them, such as "<= 3.0", are
// separate literals in print_summary, so change both together.
constexpr double most_puzzle_over_floor = 3.0;
constexpr double least_sdl2_over_frame = 10.0;
// Compared with a strict "<", unlike the ratio limits: a peak of exactly 16 MiB misses the goal.
constexpr double most_peak_mib = 16.0;
constexpr double most_dumped_over_undumped = 15.0;

// The pattern must hold exactly one conversion, for a double. A result longer than 63 characters
// is cut short.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

// A benchmark run once stands for itself; one repeated stands for its median.
void SummaryReporter::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports) {
        // A failed run leaves no entry, so find gives null for it and its rows drop out of the
        // summary.
        if (run.error_occurred) continue;
        // With 9 repetitions, the single runs and the other aggregates, such as the mean, are
        // passed over and only the median is kept. Without repetitions there is no median, so the
        // one run is taken.
        const bool stands_for_it =
            run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
        if (!stands_for_it) continue;
        // The function and its arguments, without the iteration and repetition settings.
        std::string name = run.run_name.function_name;
        // Gives keys such as "BM_BusiestFrame_OurRectangles/every_call_moved:1". print_summary
        // looks results up by these exact strings, so renaming a benchmark or its argument means
        // changing the string there too.
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        Result& result = results_[name];
        // The adjusted time is per iteration and in the benchmark's own unit; dividing by the
        // unit's multiplier gives seconds. For example, 250 us / 1e6 = 0.00025 s. Benchmarks with
        // different units can then be compared directly.
        result.real_seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [counter, value] : run.counters) result.counters[counter] = value.value;
    }
    // The console still gets every report, including the failed and single runs left out above.
    ConsoleReporter::ReportRuns(reports);
}

// Gives a pointer into results_, or null when the benchmark was not run, failed or reported no
// usable result. Callers test it, so a filtered run still prints the rows it has.
const SummaryReporter::Result* SummaryReporter::find(const std::string& name) const
{
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
}

// A missing result or counter reads as 0, the same as a measured 0. Where the difference matters,
// print_summary calls find first.
double SummaryReporter::counter(const std::string& name, const std::string& counter_name) const
{
    const Result* result = find(name);
    if (result == nullptr) return 0;
    const auto found = result->counters.find(counter_name);
    return found == result->counters.end() ? 0 : found->second;
}

// Call this after the benchmarks have run, since it only reads what ReportRuns has collected. Rows
// without a result are left out, but the section headings are printed regardless.
void SummaryReporter::print_summary(std::ostream& out) const
{
    // The scale turns seconds into the printed unit: 0.00025 s * 1e6 prints as 250.0 us, and
    // nanosecond rows pass 1e9.
    const auto time = [&](const char* what, const std::string& name, double scale, const char* unit) {
        if (const Result* result = find(name))
            out << "  " << what << format("%10.1f ", result->real_seconds * scale) << unit << '\n';
    };
    // The caller decides met from the unrounded value, so a ratio of 1.504 prints as 1.50 and
    // still misses a limit of 1.5.
    const auto goal = [&](const char* what, double value, const char* pattern, bool met, const char* wanted) {
        out << "  " << what << format(pattern, value) << "   goal " << wanted << "   " << verdict(met) << '\n';
    };

    out << "\nSummary: medians, in this one run on this one machine\n";
    out << "Busiest frame: menu page 2 (locked), cursor on a slot, title screen on top\n";
    time("ours: game code, text, store into the headless host", "BM_BusiestFrame_Ours", 1e6, "us");
    time("ours: the same rectangles and clears only         ", "BM_BusiestFrame_OurRectangles/every_call_moved:0", 1e6,
         "us");
    time("ours: those, every one moved (so drawn whole)     ", "BM_BusiestFrame_OurRectangles/every_call_moved:1", 1e6,
         "us");
    time("floor: clearing both screens (std::fill_n)        ", "BM_BusiestFrame_Floor", 1e6, "us");
    time("floor with glibc's wmemset (vectorised at run time)", "BM_BusiestFrame_FloorWmemset", 1e6, "us");
    time("SDL2's software renderer: same rectangles, clears ", "BM_BusiestFrame_Sdl2Software", 1e6, "us");
    const Result* ours = find("BM_BusiestFrame_Ours");
    const Result* floor = find("BM_BusiestFrame_Floor");
    const Result* widest_floor = find("BM_BusiestFrame_FloorWmemset");
    const Result* sdl2 = find("BM_BusiestFrame_Sdl2Software");
    // A frame against both floors: the goal is held to the portable one, the other is context.
    const auto over_floors = [&](const char* frame_name, const Result* frame, double most, const char* wanted) {
        // For example, a 30 us frame over a 25 us floor gives 1.20, which meets a limit of 1.5.
        if (frame && floor) {
            const double ratio = frame->real_seconds / floor->real_seconds;
            goal((std::string(frame_name) + " / floor (fill_n)  = ").c_str(), ratio, "%5.2f", ratio <= most, wanted);
        }
        if (frame && widest_floor)
            out << "  " << frame_name
                << " / floor (wmemset) = " << format("%5.2f", frame->real_seconds / widest_floor->real_seconds)
                << "   for context\n";
    };
    over_floors("ours  ", ours, most_menu_over_floor, "<= 1.5");
    if (ours && sdl2) {
        // This ratio is the other way up, SDL2's time over ours, so larger is better and the goal
        // is a minimum: 300 us against 25 us gives 12.0.
        const double ratio = sdl2->real_seconds / ours->real_seconds;
        goal("SDL2 / ours               = ", ratio, "%5.1f", ratio >= least_sdl2_over_frame, ">= 10 ");
    }

    out << "Puzzle frame: drag, solved overlay, MEDIUM preview\n";
    time("ours: game code, text, store into the headless host", "BM_PuzzleFrame_DragSolvedPreview", 1e6, "us");
    time("ours: the same rectangles and clears only         ", "BM_PuzzleFrame_OurRectangles/every_call_moved:0", 1e6,
         "us");
    time("ours: those, every one moved (so drawn whole)     ", "BM_PuzzleFrame_OurRectangles/every_call_moved:1", 1e6,
         "us");
    // The busiest frame's floors serve here too: they only clear both screens, so their cost does
    // not depend on the frame's rectangles.
    over_floors("ours  ", find("BM_PuzzleFrame_DragSolvedPreview"), most_puzzle_over_floor, "<= 3.0");

    out << "Other steps\n";
    time("the menu page's 13 texts, glyphs cached           ", "BM_Text_MenuPageLines", 1e6, "us");
    time("a glyph's first rasterisation                     ", "BM_Text_FirstRasterisationOfAGlyph", 1e6, "us");
    time("InitLevel                                         ", "BM_Input_InitLevel", 1e9, "ns");
    time("ManageInput, a frame of dragging in play          ", "BM_Input_ManageInputDragging", 1e9, "ns");

    out << "Whole program, headless, as a child process\n";
    // Raised by each call of run below, so the order of those calls decides which runs the peak
    // memory goal covers.
    double peak_mib = 0;
    const auto run = [&](const char* what, const std::string& name, bool per_second) {
        const Result* result = find(name);
        if (result == nullptr) return;
        const double peak = counter(name, "peak_MiB");
        peak_mib = std::max(peak_mib, peak);
        // Both patterns have the same width, which keeps the peak column aligned.
        out << "  " << what
            << (per_second ? format("%10.0f frames/s", counter(name, "frames_per_s"))
                           : format("%10.1f ms      ", result->real_seconds * 1e3))
            << format("   peak %.1f MiB", peak) << '\n';
    };
    run("1 frame                                         ", "BM_Process_HeadlessOneFrame", false);
    run("10,000 frames of scripted play                  ", "BM_Process_ScriptedPlay/no_draw:0", true);
    run("the same with --no-draw                         ", "BM_Process_ScriptedPlay/no_draw:1", true);
    run("a 10,000,000-frame script, --no-draw            ", "BM_Process_LongestScript", true);
    // Judged before the dumped-play pair runs through the lambda, so those two peaks are printed
    // but not held to this goal. With no peak recorded, the line is left out.
    if (peak_mib > 0) goal("peak memory  = ", peak_mib, "%5.1f MiB", peak_mib < most_peak_mib, "< 16 MiB");
    run("3,000 frames of scripted play                   ", "BM_Process_DumpedPlay/dump:0", true);
    run("the same, every frame dumped (--dump)           ", "BM_Process_DumpedPlay/dump:1", true);
    const Result* undumped = find("BM_Process_DumpedPlay/dump:0");
    const Result* dumped = find("BM_Process_DumpedPlay/dump:1");
    if (undumped && dumped) {
        // Both runs play the same script, so the ratio shows what dumping adds: 6 s against 0.5 s
        // is 12.0 x, within the limit of 15.
        const double ratio = dumped->real_seconds / undumped->real_seconds;
        goal("dumped / undumped = ", ratio, "%5.1f x", ratio <= most_dumped_over_undumped, "<= 15 x");
    }

    out << "Window under Xvfb, as a child process (the X server's time not counted)\n";
    // Judges a counter against a range. A goal with only an upper limit passes 0 as least; the
    // passes-per-second goal passes 1e12 as most, which in practice sets no upper limit.
    const auto window = [&](const char* what, const std::string& name, const char* counter_name, double most,
                            double least, const char* pattern, const char* wanted) {
        // Without this test a benchmark that was not run would read as 0 and be given a verdict.
        if (find(name) == nullptr) return;
        const double value = counter(name, counter_name);
        goal(what, value, pattern, value <= most && value >= least, wanted);
    };
    window("idle menu, 60 passes a second  = ", "BM_Window_IdleMenu/fps:60", "core_percent", 10, 0,
           "%6.1f %% of a core", "<= 10 %");
    window("continuous drag, 60 a second   = ", "BM_Window_Drag/fullscreen_width:0", "core_percent", 30, 0,
           "%6.1f %% of a core", "<= 30 %");
    window("idle menu, unpaced             = ", "BM_Window_IdleMenu/fps:0", "passes_per_s", 1e12, 2000,
           "%6.0f passes/s   ", ">= 2,000");
    out << "Window fullscreen under Xvfb, a column dragged at 60 a second: game, X server, passes, peak\n";
    // Each pair is a screen width and the most the game may use, in percent of a core. The first
    // element names the type, which lets the bare braces after it become pairs as well.
    for (const auto& [width, most_game] : {std::pair{1920, 3.0}, {2560, 5.0}, {3840, 5.0}}) {
        const std::string name = "BM_Window_Drag/fullscreen_width:" + std::to_string(width);
        if (find(name) == nullptr) continue;
        const double game = counter(name, "core_percent");
        const double server = counter(name, "x_server_percent");
        // The server's share and the passes are printed for each width but judged only at 3840,
        // where 59 passes or more count as the 60 in the goal.
        const double passes = counter(name, "passes_per_s");
        // The height assumes a 16:9 screen, and multiplying first keeps it exact: 1920 * 9 / 16 =
        // 1080.
        out << "  " << width << " x " << width * 9 / 16 << ": game" << format("%5.1f %%", game) << ", X server"
            << format("%5.1f %%", server) << "," << format("%5.1f passes/s", passes)
            << format(", peak %.1f MiB", counter(name, "peak_MiB")) << "   goal game <= " << format("%.0f", most_game)
            << (width == 3840 ? " %, X <= 5 %, 60 passes/s   " : " %   ")
            << verdict(game <= most_game && (width != 3840 || (server <= 5 && passes >= 59))) << '\n';
    }
    // Wall time and peak memory are both held to limits; the CPU time is printed without being
    // judged.
    if (const Result* start = find("BM_Window_Start")) {
        const double wall_ms = start->real_seconds * 1e3;
        const double peak = counter("BM_Window_Start", "peak_MiB");
        out << "  window start (one pass): " << format("%.0f ms wall", wall_ms)
            << format(", %.0f ms CPU", counter("BM_Window_Start", "cpu_ms")) << format(", peak %.1f MiB", peak)
            << "   goal <= 90 ms, <= 45 MiB   " << verdict(wall_ms <= 90 && peak <= 45) << '\n';
    }
}

}  // namespace bench
