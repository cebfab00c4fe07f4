// The key config checks: problem line numbers and the write-and-read-again round trip.
#include "key_config_check.hpp"

#include <algorithm>
#include <string_view>

#include "window/key_config.hpp"

namespace fuzz {

std::string key_config_problem(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto reading = platform::parse_key_config(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& problem : reading.problems) {
        if (problem.line < 1 || problem.line > lines) return "a problem on line " + std::to_string(problem.line);
        if (problem.what.empty()) return "a problem without a reason";
    }
    const std::string written = platform::write_key_config(reading.config);
    const auto again = platform::parse_key_config(written);
    if (!again.problems.empty()) {
        return "the written file has a problem on line " + std::to_string(again.problems.front().line) + ": " +
               again.problems.front().what;
    }
    if (again.config != reading.config) return "the written file reads back as other keys";
    return {};
}

}  // namespace fuzz
