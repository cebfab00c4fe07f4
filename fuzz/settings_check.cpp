// The settings checks: problem line numbers and the write-and-read-again round trip.
#include "settings_check.hpp"

#include <string_view>

#include "config_problems.hpp"
#include "window/core/settings_file.hpp"

namespace fuzz {

// Parses the bytes as settings text, writes the resulting settings out and parses that output too,
// returning the first fault found as text.
std::string settings_problem(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto reading = platform::parse_settings(text);
    if (auto problem = misplaced_problem(text, reading.problems); !problem.empty()) return problem;
    const auto again = platform::parse_settings(platform::write_settings(reading.settings));
    // Comes before the comparison, so a written file that reads with problems is reported as that,
    // not as differing settings.
    if (auto problem = written_file_problem(again.problems); !problem.empty()) return problem;
    if (!(again.settings == reading.settings)) return "the written file reads back as other settings";
    return {};
}

}  // namespace fuzz
