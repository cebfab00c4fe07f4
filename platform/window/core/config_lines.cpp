// Trimming, reporting and reading for the player's config files.
#include "window/core/config_lines.hpp"

#include <cctype>
#include <system_error>

#include "system/regular_file.hpp"

namespace platform {

// The result is a view into the caller's characters, so it must not outlive them. Text of nothing
// but whitespace comes back empty.
std::string_view trimmed(std::string_view text)
{
    // std::isspace is undefined for negative values other than EOF, which a plain char above 127
    // can be; hence the cast.
    const auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

void report_problems(const std::filesystem::path& file, const std::vector<ConfigProblem>& problems, int left_out,
                     std::ostream& messages)
{
    for (const auto& problem : problems) {
        messages << file.string() << ':' << problem.line << ": " << problem.what << "; line ignored\n";
    }
    // The problems beyond those listed get a single line with their count, and none when it is
    // zero.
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
    // symlink_status looks at the link itself, so a link whose target is gone is still recognised
    // although the read reports the file missing. A plainly missing file returns without a
    // message; a dangling link is reported like other read failures.
    const bool dangling_link = std::filesystem::is_symlink(std::filesystem::symlink_status(file, error));
    if (read.failure == ReadFailure::missing && !dangling_link) return {std::nullopt, true};
    const std::string reason = read.failure == ReadFailure::missing ? "it is a link to nothing" : read.reason;
    messages << "cannot read " << file.string() << ": " << reason << "; playing with " << instead << '\n';
    return {};
}

}  // namespace platform
