// The command line of TESSERAVOLTIX_2DS, read into one struct.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/frame_list.hpp"
#include "host/layout_choice.hpp"

namespace platform {

// The window's settings the command line gave: for that run they win over the kept ones.
struct GivenWindowOptions {
    bool layout = false;      // --layout
    bool swap = false;        // --swap
    bool scale_mode = false;  // --smooth-scale
    bool fullscreen = false;  // --fullscreen
};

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
    std::optional<int> scale;                    // window pixels per handheld pixel; none: fit the display
    int fps = 60;                                // window passes per second, 0 = unpaced

    std::optional<std::filesystem::path> digests;  // each frame's screen digests, a line a frame
    // The window's own settings.
    LayoutChoice layout;                               // --layout, --swap, --smooth-scale
    GivenWindowOptions given;                          // which of them, and --fullscreen, were given
    bool fullscreen = false;                           // start in desktop fullscreen
    bool pause_on_focus_loss = false;                  // pause while another window has the focus
    std::optional<std::filesystem::path> config_dir;   // keys.ini, settings.ini, gamecontrollerdb.txt (default: XDG)
    std::optional<std::filesystem::path> record;       // write the session as an input script
    std::optional<std::filesystem::path> window_dump;  // for tests: every window frame as a PNG
};

// A command line that cannot run; what() says why, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* program_name = "TESSERAVOLTIX_2DS";
inline constexpr int max_scale = 16;
inline constexpr int max_fps = 1000;

// The arguments after the program name. Both "--opt value" and "--opt=value"; a later repeat of an
// option wins. --help and --version end the reading at once. Throws UsageError.
Options parse_options(std::span<const char* const> arguments);

// Two lines: the synopsis and where to find the rest.
std::string usage_text();
// Every option with what it does and its default, the input script in brief, and `window_help`
// (the window's keys, from WindowKind::help; empty in a build without a window).
std::string help_text(std::string_view window_help = {});

}  // namespace platform
