// How long a test waits for an event (a process's end, a file, a window's frame) before it fails
// and says what it waited for. Each bound is set for an unloaded machine of eight cores or more
// and stretched on a smaller one (twice as long on four cores, four times on two); the variable
// TESSERAVOLTIX_TEST_PATIENCE=F sets the stretch instead (tools/load-test.sh and CI use it on a
// loaded machine). The browser tests read the same variable (tests/web/web_page.mjs).
#pragma once

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace testing_support {

inline double patience_factor()
{
    if (const char* set = std::getenv("TESSERAVOLTIX_TEST_PATIENCE"); set != nullptr && set[0] != '\0') {
        const double factor = std::strtod(set, nullptr);
        if (factor > 0) return factor;
    }
    cpu_set_t cores;
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::max(1.0, 8.0 / std::max(count, 1));
}

// `bound` stretched for this machine.
inline std::chrono::milliseconds patience(std::chrono::milliseconds bound)
{
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(bound.count()) * patience_factor()));
}

// "12.5 s", for a failure's message.
inline std::string seconds_text(std::chrono::milliseconds wait)
{
    const long long tenths = (wait.count() + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

}  // namespace testing_support
