// Each command-line option declared once: its row drives the reading, --help and the manual page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Options;
struct GivenOption;

// What an option's value is.
enum class ValueKind {
    flag,        // no value
    number,      // a whole number from `least` to `most`
    path,        // a file or folder, not empty
    frame_list,  // "1,10,200-240"
    word,        // one of `words`, in any case
};

struct OptionRow {
    std::string_view name;                         // "--layout"
    ValueKind kind = ValueKind::flag;              // what its value is
    std::string_view value_name{};                 // "NAME" in the help; none for a flag
    std::string_view help{};                       // what it does, lines joined by '\n'
    std::string_view default_text{};               // "(default: stacked)"; empty: none shown
    std::uint64_t least = 0;                       // a number's range
    std::uint64_t most = UINT64_MAX;               //
    std::span<const std::string_view> words{};     // a word's choices
    std::string_view kept_as{};                    // the kept setting it gives for one run; empty: none
    std::string_view kept_value{};                 // a flag's value for that setting ("yes", "smooth")
    void (*take)(Options&, const GivenOption&){};  // where it goes; none: kept for its host
    bool listed = true;                            // false: an option for tests, out of --help and the manual page
    bool ends_reading = false;                     // --help, --version: the rest of the line is not read
};

// An option the command line gave, its value checked against its row.
struct GivenOption {
    const OptionRow* row = nullptr;
    std::string value{};       // as given; a word as its row spells it; empty for a flag
    std::uint64_t number = 0;  // a number's value
};

// The arguments after the program name against every row of `tables`: "--opt VALUE" and
// "--opt=VALUE"; a row that ends the reading stops it there. Throws UsageError.
std::vector<GivenOption> read_command_line(std::span<const char* const> arguments,
                                           std::span<const std::span<const OptionRow>> tables);

// "stacked, side or bottom".
std::string word_choices(std::span<const std::string_view> words);

// The listed rows as --help shows them: the option and its value, its help, its default.
std::string options_help(std::span<const OptionRow> rows);
// The same rows as a manual page's OPTIONS entries (troff).
std::string options_manual(std::span<const OptionRow> rows);

}  // namespace platform
