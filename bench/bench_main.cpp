// The benchmark program: Google Benchmark's usual run, then the summary table.
// The machine's speed wanders, so by default each benchmark runs 9 times, in random order among
// the others, and the summary takes medians; flags given on the command line win over these.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "summary.hpp"

namespace {

std::vector<char*> with_default_flags(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char min_time[] = "--benchmark_min_time=0.1";
    static char aggregates_only[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> arguments{argv[0], repetitions, interleaving, min_time, aggregates_only};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    return arguments;
}

// Colours only on a terminal, and not when --benchmark_color=false is given.
benchmark::ConsoleReporter::OutputOptions console_options(int argc, char** argv)
{
    bool colour = isatty(STDOUT_FILENO) != 0;
    for (int k = 1; k < argc; ++k)
        if (std::string_view(argv[k]) == "--benchmark_color=false") colour = false;
    return colour ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = console_options(argc, argv);
    std::vector<char*> arguments = with_default_flags(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    bench::SummaryReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary(std::cout);
    benchmark::Shutdown();
    return 0;
}
