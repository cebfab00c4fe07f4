// Collecting results as they are reported, and the summary table with its ratios.
#include "summary.hpp"

#include <cstdio>

namespace bench {
namespace {

// Goals, as ratios measured in one run on one machine.
constexpr double most_frame_over_floor = 3.0;
constexpr double least_sdl2_over_frame = 10.0;
constexpr double most_peak_mib = 16.0;

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
    for (const Run& run : reports) {
        if (run.error_occurred) continue;
        // With --benchmark_repetitions the median stands for the benchmark.
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        if (aggregate && run.aggregate_name != "median") continue;
        std::string name = run.run_name.str();
        if (!aggregate && results_.count(name) && run.repetitions > 1) continue;
        Result& result = results_[name];
        result.real_seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [counter, value] : run.counters) result.counters[counter] = value.value;
    }
    ConsoleReporter::ReportRuns(reports);
}

const SummaryReporter::Result* SummaryReporter::find(const std::string& name) const {
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
}

void SummaryReporter::print_summary(std::ostream& out) const {
    out << "\nSummary (wall clock per frame or run)\n";
    const auto line = [&](const char* what, const std::string& name, double scale, const char* unit) {
        if (const Result* result = find(name))
            out << "  " << what << format("%10.1f ", result->real_seconds * scale) << unit << '\n';
    };
    line("busiest frame, ours (game code, text, store, host)  ", "BM_BusiestFrame_Ours", 1e6, "us");
    line("  ours, the same rectangles and clears only         ", "BM_BusiestFrame_OurRectangles", 1e6, "us");
    line("  floor: clearing both screens                      ", "BM_BusiestFrame_Floor", 1e6, "us");
    line("  SDL2 software renderer, same rectangles and clears", "BM_BusiestFrame_Sdl2Software", 1e6, "us");
    line("puzzle frame, drag + solved overlay + preview       ", "BM_PuzzleFrame_DragSolvedPreview", 1e6, "us");
    line("menu page's 13 texts, glyphs cached                 ", "BM_Text_MenuPageLines", 1e6, "us");
    line("a glyph's first rasterisation                       ", "BM_Text_FirstRasterisationOfAGlyph", 1e6, "us");
    line("InitLevel                                           ", "BM_Input_InitLevel", 1e9, "ns");
    line("ManageInput, dragging in play                       ", "BM_Input_ManageInputDragging", 1e9, "ns");
    line("headless run of 1 frame (whole process)             ", "BM_Process_HeadlessOneFrame", 1e3, "ms");

    const Result* ours = find("BM_BusiestFrame_Ours");
    const Result* floor = find("BM_BusiestFrame_Floor");
    const Result* sdl2 = find("BM_BusiestFrame_Sdl2Software");
    if (ours && floor) {
        const double ratio = ours->real_seconds / floor->real_seconds;
        out << "  ours / floor = " << format("%.2f", ratio) << "  (goal <= " << most_frame_over_floor << ": "
            << verdict(ratio <= most_frame_over_floor) << ")\n";
    }
    if (ours && sdl2) {
        const double ratio = sdl2->real_seconds / ours->real_seconds;
        out << "  SDL2 / ours  = " << format("%.1f", ratio) << "  (goal >= " << least_sdl2_over_frame << ": "
            << verdict(ratio >= least_sdl2_over_frame) << ")\n";
    }
    if (const Result* rectangles = find("BM_BusiestFrame_OurRectangles"); rectangles && sdl2)
        out << "  SDL2 / ours on the same rectangles and clears only = "
            << format("%.1f", sdl2->real_seconds / rectangles->real_seconds) << '\n';

    double peak_mib = 0;
    for (const char* name : {"BM_Process_HeadlessOneFrame", "BM_Process_ScriptedPlay/no_draw:0",
                             "BM_Process_ScriptedPlay/no_draw:1"}) {
        const Result* run = find(name);
        if (run == nullptr) continue;
        const double peak = run->counters.count("peak_MiB") ? run->counters.at("peak_MiB") : 0;
        peak_mib = std::max(peak_mib, peak);
        out << "  " << name << ": " << format("%.0f", run->counters.count("frames_per_s") ? run->counters.at("frames_per_s") : 0)
            << " frames/s, peak " << format("%.1f", peak) << " MiB\n";
    }
    if (peak_mib > 0)
        out << "  peak memory of a headless run = " << format("%.1f", peak_mib) << " MiB  (goal < " << most_peak_mib
            << ": " << verdict(peak_mib < most_peak_mib) << ")\n";
}

}  // namespace bench
