// The player files' check: problem line numbers and the write-and-read-again round trip, for each file.
#include "player_files_check.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "window/core/player_file.hpp"
#include "window/core/settings_file.hpp"
#include "window/key_config.hpp"

namespace fuzz {
namespace {

// Empty when every problem is on a line of `text` and has a reason.
std::string misplaced_problem(std::string_view text, const std::vector<platform::ConfigProblem>& problems)
{
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& problem : problems) {
        if (problem.line < 1 || problem.line > lines) return "a problem on line " + std::to_string(problem.line);
        if (problem.what.empty()) return "a problem without a reason";
    }
    return {};
}

// `text` read by `parse`, what it read (`read_of`) written by `write` and read again.
template <typename Parse, typename Write, typename ReadOf>
std::string round_trip_problem(std::string_view file, std::string_view text, Parse parse, Write write, ReadOf read_of)
{
    const auto reading = parse(text);
    if (auto problem = misplaced_problem(text, reading.problems); !problem.empty()) {
        return std::string(file) + ": " + problem;
    }
    const auto again = parse(write(read_of(reading)));
    if (!again.problems.empty()) {
        return std::string(file) + ": the written file has a problem on line " +
               std::to_string(again.problems.front().line) + ": " + again.problems.front().what;
    }
    if (!(read_of(again) == read_of(reading))) return std::string(file) + ": the written file reads back otherwise";
    return {};
}

}  // namespace

std::string player_files_problem(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto problem = round_trip_problem(
        "keys.ini", text, [](std::string_view t) { return platform::parse_key_config(t); }, platform::write_key_config,
        [](const auto& reading) { return reading.config; });
    if (!problem.empty()) return problem;
    return round_trip_problem(
        "settings.ini", text, [](std::string_view t) { return platform::parse_settings(t); }, platform::write_settings,
        [](const auto& reading) { return reading.settings; });
}

}  // namespace fuzz
