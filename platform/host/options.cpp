// The options every run has, reading them, checking them as a whole, and the help text.
#include "host/options.hpp"

#include <array>

namespace platform {
namespace {

template <bool Options::*flag>
void set(Options& options, const GivenOption&)
{
    options.*flag = true;
}

template <std::optional<std::filesystem::path> Options::*path>
void set_path(Options& options, const GivenOption& given)
{
    options.*path = std::filesystem::path(given.value);
}

template <std::optional<std::uint64_t> Options::*number>
void set_number(Options& options, const GivenOption& given)
{
    options.*number = given.number;
}

void set_dump_frames(Options& options, const GivenOption& given)
{
    options.dump_frames = FrameList::parse(given.value);
}

// clang-format off
constexpr std::array common_rows{
    OptionRow{.name = "--help", .help = "show this help and exit", .take = set<&Options::show_help>,
              .ends_reading = true},
    OptionRow{.name = "--version", .help = "show the version and exit", .take = set<&Options::show_version>,
              .ends_reading = true},
    OptionRow{.name = "--headless", .help = "run without a window, as fast as possible (needs --input or --frames)",
              .take = set<&Options::headless>},
    OptionRow{.name = "--input", .kind = ValueKind::path, .value_name = "FILE",
              .help = "play the buttons and the stylus from an input script, then stop",
              .default_text = "the keyboard and the mouse", .take = set_path<&Options::input>},
    OptionRow{.name = "--frames", .kind = ValueKind::number, .value_name = "N",
              .help = "stop after N frames, in the window too", .default_text = "no limit", .least = 1,
              .take = set_number<&Options::frames>},
    OptionRow{.name = "--dump", .kind = ValueKind::path, .value_name = "DIR",
              .help = "with --headless, write frames as DIR/frame-NNNNNN.png", .default_text = "none",
              .take = set_path<&Options::dump>},
    OptionRow{.name = "--dump-frames", .kind = ValueKind::frame_list, .value_name = "LIST",
              .help = "the frames to write, e.g. 1,10,200-240", .default_text = "all", .take = set_dump_frames},
    OptionRow{.name = "--digests", .kind = ValueKind::path, .value_name = "FILE",
              .help = "write a line a frame to FILE: its number and the CRC-32 of each\n"
                      "screen, to compare runs frame by frame",
              .default_text = "none", .take = set_path<&Options::digests>},
    OptionRow{.name = "--no-draw",
              .help = "with --headless, the game runs as usual but its frames are not\n"
                      "rendered, for long runs (not with --dump)",
              .take = set<&Options::no_draw>},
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

bool given(const std::vector<GivenOption>& options, std::string_view name)
{
    for (const auto& option : options) {
        if (option.row->name == name) return true;
    }
    return false;
}

void check_together(const Options& options, const std::vector<GivenOption>& all)
{
    if (options.headless && !options.input && !options.frames) {
        throw UsageError("--headless needs --input FILE or --frames N, or it would never end");
    }
    if (options.dump && !options.headless) throw UsageError("--dump works only with --headless");
    if (given(all, "--dump-frames") && !options.dump) throw UsageError("--dump-frames needs --dump DIR");
    if (options.headless && !options.window.empty()) {
        throw UsageError(std::string(options.window.front().row->name) + " works only in the window, not --headless");
    }
    if (options.no_draw && !options.headless) throw UsageError("--no-draw works only with --headless");
    if (options.no_draw && options.dump) throw UsageError("--no-draw renders no frames, so there are none to --dump");
    if (options.no_draw && options.digests) {
        throw UsageError("--no-draw renders no frames, so there are none to write --digests of");
    }
}

}  // namespace

std::span<const OptionRow> common_option_rows() { return common_rows; }

Options parse_options(std::span<const char* const> arguments, std::span<const OptionRow> window_rows)
{
    const std::array<std::span<const OptionRow>, 2> tables{common_rows, window_rows};
    const auto all = read_command_line(arguments, tables);
    Options options;
    for (const GivenOption& option : all) {
        if (option.row->take) {
            option.row->take(options, option);
        } else {
            options.window.push_back(option);
        }
    }
    if (options.show_help || options.show_version) return options;
    check_together(options, all);
    return options;
}

std::string usage_text()
{
    return std::string("Usage: ") + program_name + " [--headless (--input FILE | --frames N)] [options]\n" + "Try '" +
           program_name + " --help' for every option.\n";
}

std::string help_text(std::span<const OptionRow> window_rows, std::string_view window_help)
{
    return std::string("Usage: ") + program_name + " [options]\n" +
           "Plays TESSERAVOLTIX in a window: the top screen above, the touch screen below.\n\n" +
           "Options (write --opt VALUE or --opt=VALUE):\n" + options_help(common_rows) + options_help(window_rows) +
           R"(
Input script: one line per frame, "[N*] TOKEN ...", for example
  A                   A held for one frame
  30* RIGHT           the D-pad held right for 30 frames (CRIGHT: the Circle Pad)
  2* 160,120          the stylus down at bottom-screen pixel (160, 120) for 2 frames
                      (an empty line: a frame with nothing held)
Keys: A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN CLEFT CRIGHT, in any case.
'#' starts a comment; a line with only a comment is no frame. "seed N" before the first
frame fixes the clock as --seed N does (--seed wins).

)" + std::string(window_help) +
           R"(
Exit status: 0 done, 1 failure (for example a frame that cannot be written),
2 usage error (options, input script, SD folder, no display).
)";
}

}  // namespace platform
