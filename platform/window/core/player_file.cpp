// Lines, problems, reading and writing for the player's config files.
#include "window/core/player_file.hpp"

#include <cctype>
#include <cerrno>
#include <system_error>

#include "system/folder.hpp"
#include "system/new_file.hpp"
#include "system/regular_file.hpp"

namespace platform {

// Carries the player's config files between disk and the line rules. For reading, read_config_file
// fetches the text, line_problem uses trimmed to split each line into a rule and a value,
// FileProblems::add gathers what went wrong, and report_problems prints it. Writing is a separate
// path through write_config_file. Where a function returns an optional string, an empty one means
// success.
std::string_view trimmed(std::string_view text)
{
    // std::isspace is undefined for negative values, which bytes of UTF-8 text can be where char
    // is signed, hence the cast.
    const auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

void FileProblems::add(int line, std::string what, std::size_t most_problems)
{
    // With a limit of 5, seven bad lines leave five kept and two counted.
    if (problems.size() < most_problems) {
        problems.push_back({line, std::move(what)});
    } else {
        ++problems_left_out;
    }
}

std::optional<std::string> line_problem(std::string_view line, std::string_view line_form,
                                        std::optional<std::size_t> (*find)(std::string_view),
                                        std::string (*unknown)(std::string_view), std::size_t& rule,
                                        std::string_view& value)
{
    if (line.find('\0') != std::string_view::npos) return "a NUL character in the line";
    // The first '=' splits the line, so "a = b=c" gives the name "a" and the value "b=c". An empty
    // value is no problem here; it goes on to the rule's own read.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return "expected " + std::string(line_form);
    const std::string_view name = trimmed(line.substr(0, equals));
    const auto found = find(name);
    if (!found) return unknown(name);
    // `rule` and `value` are set only on success, so a caller must not use them when a problem is
    // returned.
    rule = *found;
    value = trimmed(line.substr(equals + 1));
    return std::nullopt;
}

void report_problems(const std::filesystem::path& file, const std::vector<ConfigProblem>& problems, int left_out,
                     std::ostream& messages)
{
    for (const auto& problem : problems) {
        messages << file.string() << ':' << problem.line << ": " << problem.what << "; line ignored\n";
    }
    if (left_out > 0) messages << file.string() << ": " << left_out << " more lines with mistakes, ignored\n";
}

std::string problem_notice(std::string_view file_name, const ConfigProblem& problem)
{
    return std::string(file_name) + " line " + std::to_string(problem.line) + ": " + problem.what;
}

ConfigText read_config_file(const std::filesystem::path& file, std::size_t max_bytes, std::string_view instead,
                            std::ostream& messages)
{
    FileText read = read_regular_file(file, max_bytes);
    if (read.ok()) return {std::move(read.text), false};
    std::error_code error;
    // symlink_status looks at the link itself, not its target, which tells a dangling link from a
    // name that does not exist. The error code overload does not throw; a failed query counts as
    // no link.
    const bool dangling_link = std::filesystem::is_symlink(std::filesystem::symlink_status(file, error));
    if (read.failure == ReadFailure::missing && !dangling_link) return {std::nullopt, true};
    const std::string reason = read.failure == ReadFailure::missing ? "it is a link to nothing" : read.reason;
    messages << "cannot read " << file.string() << ": " << reason << "; playing with " << instead << '\n';
    // No text with `missing` false tells the caller that the failure has already been reported.
    return {};
}

std::optional<std::string> write_config_file(const std::filesystem::path& folder, std::string_view name,
                                             std::string_view text)
{
    if (const std::error_code error = make_folder(folder)) {
        return "cannot make the config folder " + folder.string() + ": " + error.message();
    }
    const auto file = folder / name;
    try {
        const auto target = final_target(file);
        // Thrown so that a link loop gets the same message as a failed write, through the catch
        // below.
        if (!target) throw std::system_error(ELOOP, std::generic_category());
        NewFile written(part_file_beside(*target));
        written.write(text);
        written.keep_as(*target);
        return std::nullopt;
    } catch (const std::system_error& error) {
        return "cannot write " + file.string() + ": " + error.code().message();
    }
}

}  // namespace platform
