// Starting peak_memory_probe with the program and reading back its report.
#include "probed_run.hpp"

#include <cstdio>
#include <stdexcept>

#include "child_process.hpp"

namespace bench {
namespace {

ChildRun parse_report(const std::string& report)
{
    ChildRun run;
    // All three numbers must be there: "0 8192 0.25" reads as exit status 0, 8,192 KiB and a
    // quarter of a second.
    if (std::sscanf(report.c_str(), "%d %ld %lf", &run.exit_status, &run.peak_memory_kib, &run.seconds) != 3)
        throw std::runtime_error("peak_memory_probe gave no report: '" + report + "'");
    return run;
}

}  // namespace

ChildRun run_child(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    // The probe is the command and the program its first argument; the program's own arguments
    // follow in their order.
    std::vector<std::string> command{PEAK_MEMORY_PROBE, program.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return parse_report(testing_support::run_process(command).out);
}

}  // namespace bench
