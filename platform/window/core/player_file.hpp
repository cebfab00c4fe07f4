// The player's own files in the config folder (keys.ini, settings.ini): NAME = VALUE lines, each
// read by the rule of its name, and the whole file written at once.
//
// Reading: only a regular file of at most a given size (a FIFO is never waited on), as UTF-8
// text: a leading byte-order mark is skipped, "\r\n" is taken as "\n", blank lines and comments
// ('#' or ';' first) are skipped, names are matched in any case, and a line holding a NUL is
// reported. A bad line is reported with its number and ignored; the first problems are kept, the
// others counted.
// Writing: the whole text into a new file beside the file (beside its target, for a link) that
// then replaces it, so the old file stays as it was until the new one is complete.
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
// numbers count from 1.
template <typename Visit>
void for_each_config_line(std::string_view text, Visit&& visit)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (int number = 1; !text.empty(); ++number) {
        const auto newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        visit(number, line);
    }
}

// The names a file knows, and how each reads its value into `Target`.
template <typename Target>
struct LineRules {
    std::size_t count;                                          // rules 0 to count - 1
    std::string_view line_form;                                 // "NAME = VALUE": what a line without '=' is told
    std::optional<std::size_t> (*find)(std::string_view name);  // in any case
    std::string (*unknown)(std::string_view name);              // the problem of a name no rule has
    std::string_view (*name_of)(std::size_t rule);
    // Reads the trimmed value into `target`; the problem when it cannot be used.
    std::optional<std::string> (*read)(std::size_t rule, std::string_view value, Target& target);
};

// What a file's reading found wrong.
struct FileProblems {
    std::vector<ConfigProblem> problems;  // the first ones
    int problems_left_out = 0;            // the others

    // Keeps the problem while fewer than `most_problems` are kept, else counts it.
    void add(int line, std::string what, std::size_t most_problems);
};

struct LineReading : FileProblems {
    std::vector<int> set_on_line;  // by rule: the line that set it, 0 for none
};

// Why a line cannot be split into a name and a value, or its rule is not to be used (a NUL in
// it, an unknown name, a name already set); none with `rule` set when it can.
std::optional<std::string> line_problem(std::string_view line, std::string_view line_form,
                                        std::optional<std::size_t> (*find)(std::string_view),
                                        std::string (*unknown)(std::string_view), std::size_t& rule,
                                        std::string_view& value);

// Applies every good line of `text` to `target` through `rules`.
template <typename Target>
LineReading read_lines(std::string_view text, const LineRules<Target>& rules, Target& target, std::size_t most_problems)
{
    LineReading reading;
    reading.set_on_line.resize(rules.count);
    for_each_config_line(text, [&](int number, std::string_view line) {
        std::size_t rule = 0;
        std::string_view value;
        auto problem = line_problem(line, rules.line_form, rules.find, rules.unknown, rule, value);
        if (!problem && reading.set_on_line[rule] != 0) {
            problem = std::string(rules.name_of(rule)) + " is already set on line " +
                      std::to_string(reading.set_on_line[rule]);
        }
        if (!problem) problem = rules.read(rule, value, target);
        if (problem) {
            reading.add(number, std::move(*problem), most_problems);
        } else {
            reading.set_on_line[rule] = number;
        }
    });
    return reading;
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

// Writes `text` as FOLDER/NAME: into a new file beside it (beside the file a link leads to) that
// then replaces it (the link's target, the link kept). Nothing is thrown: a failure is the reason
// (a folder that cannot be made, a full disk, a folder at the name, a link loop).
std::optional<std::string> write_config_file(const std::filesystem::path& folder, std::string_view name,
                                             std::string_view text);

}  // namespace platform
