// The key config checks: problem line numbers and the write-and-read-again round trip.
#include "key_config_check.hpp"

#include <string_view>

#include "config_problems.hpp"
#include "window/key_config.hpp"

namespace fuzz {

std::string key_config_problem(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Problems are allowed in this first reading, since the input is arbitrary; they only have to
    // point at a line that exists and give a reason.
    const auto reading = platform::parse_key_config(text);
    if (auto problem = misplaced_problem(text, reading.problems); !problem.empty()) return problem;
    // Whatever the first reading kept is written out, and that text must read without a single
    // problem.
    const auto again = platform::parse_key_config(platform::write_key_config(reading.config));
    if (auto problem = written_file_problem(again.problems); !problem.empty()) return problem;
    if (!(again.config == reading.config)) return "the written file reads back as other keys";
    return {};
}

}  // namespace fuzz
