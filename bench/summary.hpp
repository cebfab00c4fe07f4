// The short table printed after the benchmarks: the busiest frame against the floor and SDL2,
// the other frames, and the whole-program runs, with the goals they are held to.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The console output as usual, keeping each benchmark's result for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& reports) override;
    void print_summary(std::ostream& out) const;

private:
    struct Result {
        double real_seconds = 0;  // per iteration
        std::map<std::string, double> counters;
    };
    const Result* find(const std::string& name) const;
    double counter(const std::string& name, const std::string& counter_name) const;  // 0 when missing

    std::map<std::string, Result> results_;
};

}  // namespace bench
