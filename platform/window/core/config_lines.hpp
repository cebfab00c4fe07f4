// What keys.ini and settings.ini share: NAME = VALUE lines, comments after '#' or ';' at the start
// of a line, mistakes reported by line number, and a file read only when it is fit to be read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ConfigProblem {
    int line = 0;  // from 1
    std::string what;

    friend bool operator==(const ConfigProblem&, const ConfigProblem&) = default;
};

// The problems a file reports; those past them are counted, not kept, so a file of bad lines
// says a handful and how many more.
inline constexpr std::size_t max_reported_problems = 5;

std::string_view trimmed(std::string_view text);

// Calls `visit(number, line)` for every line that is neither blank nor a comment, trimmed;
// numbers count from 1. Line ends may be "\r\n".
template <typename Visit>
void for_each_config_line(std::string_view text, Visit&& visit)
{
    for (int number = 1; !text.empty(); ++number) {
        const auto newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        visit(number, line);
    }
}

// "FILE:LINE: what; line ignored" for each problem, then how many more there were.
void report_problems(const std::filesystem::path& file, const std::vector<ConfigProblem>& problems, int left_out,
                     std::ostream& messages);

// The notice over the game for a file's first mistake: "keys.ini line 3: what".
std::string problem_notice(std::string_view file_name, const ConfigProblem& problem);

struct ConfigText {
    std::optional<std::string> text;  // none: missing, or not fit to read (already reported)
    bool missing = false;             // nothing has the name (a link to nothing is not missing)
};

// FILE when it is a regular file of at most `max_bytes` (a FIFO is never waited on). Any other
// failure than a missing file goes to `messages` as "cannot read FILE: why; playing with INSTEAD".
ConfigText read_config_file(const std::filesystem::path& file, std::size_t max_bytes, std::string_view instead,
                            std::ostream& messages);

}  // namespace platform
