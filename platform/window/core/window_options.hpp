// The window's command-line options: their rows (the kept settings' options among them), and
// what a run's given options ask of the window.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "host/option_table.hpp"
#include "window/core/settings_file.hpp"

namespace platform {

inline constexpr int max_scale = 16;
inline constexpr int max_fps = 1000;

struct WindowOptions {
    std::optional<int> scale;                          // window pixels per handheld pixel; none: fit the display
    int fps = 60;                                      // window passes per second, 0 = unpaced
    bool pause_on_focus_loss = false;                  // pause while another window has the focus
    std::optional<std::filesystem::path> config_dir;   // keys.ini, settings.ini, gamecontrollerdb.txt (default: XDG)
    std::optional<std::filesystem::path> record;       // write the session as an input script
    std::optional<std::filesystem::path> window_dump;  // for tests: every window frame as a PNG
    std::vector<GivenSetting> settings;                // kept settings given for this run, in order
};

// Every option of the window, for parse_options and the help.
std::span<const OptionRow> window_option_rows();

// The window's options as `given` (parse_options's Options::window) has them; a later one wins.
WindowOptions read_window_options(std::span<const GivenOption> given);

}  // namespace platform
