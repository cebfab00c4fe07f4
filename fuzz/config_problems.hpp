// What the checks of keys.ini and settings.ini ask of the problems a file's reading reports:
// each names a line of the text and says what is wrong.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "window/core/config_lines.hpp"

namespace fuzz {

// Empty when every problem is on a line of `text` and has a reason.
inline std::string misplaced_problem(std::string_view text, const std::vector<platform::ConfigProblem>& problems)
{
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& problem : problems) {
        if (problem.line < 1 || problem.line > lines) return "a problem on line " + std::to_string(problem.line);
        if (problem.what.empty()) return "a problem without a reason";
    }
    return {};
}

// Empty when a written file read again reports nothing.
inline std::string written_file_problem(const std::vector<platform::ConfigProblem>& problems)
{
    if (problems.empty()) return {};
    return "the written file has a problem on line " + std::to_string(problems.front().line) + ": " +
           problems.front().what;
}

}  // namespace fuzz
