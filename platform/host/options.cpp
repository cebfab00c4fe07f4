// The options every run has, reading them, checking them as a whole, and the help text.
#include "host/options.hpp"

#include <array>
#include <vector>

#include "host/host_kind.hpp"

namespace platform {
namespace {

// clang-format off
constexpr std::array common_rows{
    OptionRow{.name = "--help", .help = "show this help and exit", .take = set<&Options::show_help>,
              .ends_reading = true},
    OptionRow{.name = "--version", .help = "show the version and exit", .take = set<&Options::show_version>,
              .ends_reading = true},
    OptionRow{.name = "--input", .kind = ValueKind::path, .value_name = "FILE",
              .help = "play the buttons and the stylus from an input script, then stop",
              .default_text = "the keyboard and the mouse", .take = set_path<&Options::input>},
    OptionRow{.name = "--frames", .kind = ValueKind::number, .value_name = "N",
              .help = "stop after N frames, in the window too", .default_text = "no limit", .least = 1,
              .take = set_number<&Options::frames>},
    OptionRow{.name = "--digests", .kind = ValueKind::path, .value_name = "FILE",
              .help = "write a line a frame to FILE: its number and the CRC-32 of each\n"
                      "screen, to compare runs frame by frame",
              .default_text = "none", .take = set_path<&Options::digests>},
    OptionRow{.name = "--sdmc", .kind = ValueKind::path, .value_name = "DIR",
              .help = "the folder that stands in for the SD card",
              .default_text = "$XDG_DATA_HOME/tesseravoltix/sdmc, or ~/.local/share/tesseravoltix/sdmc",
              .take = set_path<&Options::sdmc>},
    OptionRow{.name = "--sdmc-card",
              .help = "the SD folder renames as the handheld's card does: never onto a\nfile that is there",
              .default_text = "a rename replaces the file", .take = set<&Options::sdmc_card>},
    OptionRow{.name = "--seed", .kind = ValueKind::number, .value_name = "N",
              .help = "the clock reads N, so every run shuffles alike", .default_text = "the real clock",
              .take = set_number<&Options::seed>},
};
// clang-format on

// The kind whose option the line gives, else the one that no option picks.
const HostKind* picked_kind(std::span<const HostKind* const> kinds, const std::vector<GivenOption>& all)
{
    // The order of `kinds` decides, not the command line: with two picking options given, the kind
    // listed first wins. The default is only remembered, because a later kind may still have its
    // option on the line. Null when no option picks a kind and none has an empty picked_by.
    const HostKind* unpicked = nullptr;
    for (const HostKind* kind : kinds) {
        if (kind->picked_by.empty()) {
            if (!unpicked) unpicked = kind;
        } else if (given(all, kind->picked_by)) {
            return kind;
        }
    }
    return unpicked;
}

}  // namespace

std::span<const OptionRow> common_option_rows() { return common_rows; }

// Compares the whole name, dashes included, and follows each row pointer unchecked, so it wants
// options that came from read_command_line, which sets the row of every one.
bool given(const std::vector<GivenOption>& options, std::string_view name)
{
    for (const auto& option : options) {
        if (option.row->name == name) return true;
    }
    return false;
}

// Works in a fixed order: read the line against all rows, store the values, pick the host, then
// let the kinds check the result. Errors in single options therefore come before complaints about
// how options fit together.
Options parse_options(std::span<const char* const> arguments, std::span<const HostKind* const> kinds)
{
    // The common rows come first, so they win if a kind declares an option of the same name. Every
    // kind's rows are included, as the host is not chosen until the whole line has been read.
    std::vector<std::span<const OptionRow>> tables{common_rows};
    for (const HostKind* kind : kinds) tables.push_back(kind->options());
    const auto all = read_command_line(arguments, tables);
    Options options;
    for (const GivenOption& option : all) {
        if (option.row->take) {
            option.row->take(options, option);
        } else {
            // A row without `take` has no field of its own in Options; its option is kept here in
            // command-line order. The copy still points at its row, so the rows behind
            // kind->options() must outlive the returned Options.
            options.window.push_back(option);
        }
    }
    // Set before the checks below, since check_options may look at Options::host to learn which
    // kind runs.
    options.host = picked_kind(kinds, all);
    // Asking for help or the version skips the combined checks, so either works on a line whose
    // other options would not pass together.
    if (options.show_help || options.show_version) return options;
    // Every kind is asked, not just the picked one, so a kind can also judge its own options on a
    // run that opens another host.
    for (const HostKind* kind : kinds) kind->check_options(options, all);
    return options;
}

std::string usage_text()
{
    return std::string("Usage: ") + program_name + " [--headless (--input FILE | --frames N)] [options]\n" + "Try '" +
           program_name + " --help' for every option.\n";
}

std::string help_text(std::span<const HostKind* const> kinds)
{
    std::string rows_help = options_help(common_rows);
    // Collected apart from the rows because it is printed further down, after the input script
    // section, while the rows of all kinds join the common ones in one list.
    std::string kinds_help;
    for (const HostKind* kind : kinds) {
        rows_help += options_help(kind->options());
        // `help` may be null for a kind with nothing to add; `options`, called just above, must be
        // filled in by each.
        if (kind->help) kinds_help += kind->help();
    }
    return std::string("Usage: ") + program_name + " [options]\n" +
           "Plays TESSERAVOLTIX in a window: the top screen above, the touch screen below.\n\n" +
           "Options (write --opt VALUE or --opt=VALUE):\n" + rows_help +
           R"(
Input script: one line per frame, "[N*] TOKEN ...", for example
  A                   A held for one frame
  30* RIGHT           the D-pad held right for 30 frames (CRIGHT: the Circle Pad)
  2* 160,120          the stylus down at bottom-screen pixel (160, 120) for 2 frames
                      (an empty line: a frame with nothing held)
Keys: A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN CLEFT CRIGHT, in any case.
'#' starts a comment; a line with only a comment is no frame. "seed N" before the first
frame fixes the clock as --seed N does (--seed wins).

)" + kinds_help +
           R"(
Exit status: 0 done, 1 failure (for example a frame that cannot be written),
2 usage error (options, input script, SD folder, no display).
)";
}

}  // namespace platform
