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

struct HostKind;

struct Options {
    bool show_help = false;
    bool show_version = false;
    bool headless = false;                       // --headless, the headless host's
    std::optional<std::filesystem::path> input;  // input script to play
    std::optional<std::uint64_t> frames;         // passes to run at most
    std::optional<std::filesystem::path> dump;   // headless: folder for frame PNGs
    FrameList dump_frames;                       // headless: which frames to dump (default all)
    bool no_draw = false;                        // headless: the game runs, its frames are not rendered
    std::optional<std::filesystem::path> sdmc;   // the SD folder (default under the XDG data folder)
    bool sdmc_card = false;                      // the SD folder keeps the card's rule for renames
    std::optional<std::uint64_t> seed;           // osGetTime() reads exactly this
    std::vector<GivenOption> window;             // the window's options, in their order, for it to read
    const HostKind* host = nullptr;              // the kind the run opens; none: the build has no such kind

    std::optional<std::filesystem::path> digests;  // each frame's screen digests, a line a frame
};

// A command line that cannot run; what() says why, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* program_name = "TESSERAVOLTIX_2DS";

// Where a row's value goes, for its `take`.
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

// Whether the command line gave the option `name`.
bool given(const std::vector<GivenOption>& options, std::string_view name);

// The options every run has; each host kind brings its own rows.
std::span<const OptionRow> common_option_rows();

// The arguments after the program name, against the common rows and the rows of each of `kinds`.
// Both "--opt value" and "--opt=value"; a later repeat of an option wins. --help and --version
// end the reading at once. The run's kind is the one whose option is given, else the one that no
// option picks. Throws UsageError.
Options parse_options(std::span<const char* const> arguments, std::span<const HostKind* const> kinds = {});

// Two lines: the synopsis and where to find the rest.
std::string usage_text();
// Every option with what it does and its default (the common ones, then each kind's), the input
// script in brief, and each kind's own help lines (the window's keys).
std::string help_text(std::span<const HostKind* const> kinds = {});

}  // namespace platform
