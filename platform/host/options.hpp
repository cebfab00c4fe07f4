// The command line of TESSERAVOLTIX_2DS, read into one struct.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/frame_list.hpp"
#include "host/option_table.hpp"

namespace platform {

struct Options {
    bool show_help = false;
    bool show_version = false;
    bool headless = false;
    std::optional<std::filesystem::path> input;  // input script to play
    std::optional<std::uint64_t> frames;         // passes to run at most
    std::optional<std::filesystem::path> dump;   // folder for frame PNGs (headless)
    FrameList dump_frames;                       // which frames to dump (default all)
    bool no_draw = false;                        // headless: the game runs, its frames are not rendered
    std::optional<std::filesystem::path> sdmc;   // the SD folder (default under the XDG data folder)
    bool sdmc_card = false;                      // the SD folder keeps the card's rule for renames
    std::optional<std::uint64_t> seed;           // osGetTime() reads exactly this
    std::vector<GivenOption> window;             // the window's options, in their order, for it to read

    std::optional<std::filesystem::path> digests;  // each frame's screen digests, a line a frame
};

// A command line that cannot run; what() says why, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* program_name = "TESSERAVOLTIX_2DS";

// The options every run has; the window brings its own rows.
std::span<const OptionRow> common_option_rows();

// The arguments after the program name, against the common rows and `window_rows` (none in a
// build without a window). Both "--opt value" and "--opt=value"; a later repeat of an option
// wins. --help and --version end the reading at once. Throws UsageError.
Options parse_options(std::span<const char* const> arguments, std::span<const OptionRow> window_rows = {});

// Two lines: the synopsis and where to find the rest.
std::string usage_text();
// Every option with what it does and its default, the input script in brief, and `window_help`
// (the window's keys, from WindowKind::help; empty in a build without a window).
std::string help_text(std::span<const OptionRow> window_rows = {}, std::string_view window_help = {});

}  // namespace platform
