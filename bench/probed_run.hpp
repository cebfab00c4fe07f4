// Running the real program as a child process and reading what it cost.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    int exit_status = -1;      // -1 when it did not exit normally
    long peak_memory_kib = 0;  // the child's getrusage ru_maxrss
    double seconds = 0;        // wall clock from its fork to its exit
    double cpu_seconds = 0;    // user and system time of all its threads
};

// Runs `program` with `arguments` through peak_memory_probe (see there why) and waits for it.
// Throws std::runtime_error when it cannot be run.
ChildRun run_child(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace bench
