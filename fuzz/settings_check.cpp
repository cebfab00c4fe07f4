// The settings checks: problem line numbers and the write-and-read-again round trip.
#include "settings_check.hpp"

#include <algorithm>
#include <string_view>

#include "window/settings_file.hpp"

namespace fuzz {

std::string settings_problem(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto reading = platform::parse_settings(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& problem : reading.problems) {
        if (problem.line < 1 || problem.line > lines) return "a problem on line " + std::to_string(problem.line);
        if (problem.what.empty()) return "a problem without a reason";
    }
    const auto again = platform::parse_settings(platform::write_settings(reading.settings));
    if (!again.problems.empty()) {
        return "the written file has a problem on line " + std::to_string(again.problems.front().line) + ": " +
               again.problems.front().what;
    }
    if (!(again.settings == reading.settings)) return "the written file reads back as other settings";
    return {};
}

}  // namespace fuzz
