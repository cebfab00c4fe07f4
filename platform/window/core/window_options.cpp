// The window's options: each a row, with where its value goes.
#include "window/core/window_options.hpp"

#include <array>
#include <string>

namespace platform {
namespace {

// Ties each of the window's own options to the function that stores its value, and merges these
// rows with those of the kept settings into one list for the parser and the help. The parsed
// options come back through read_window_options(), which splits them: an option that names a kept
// setting is passed on as a name and text, while the window's own options go straight into a
// WindowOptions field.
struct WindowOption {
    OptionRow row;
    void (*take)(WindowOptions& options, const GivenOption& given);
};

// The field is a template argument, so each path option gets a plain function of its own that fits
// the `take` pointer.
template <std::optional<std::filesystem::path> WindowOptions::*path>
void set_path(WindowOptions& options, const GivenOption& given)
{
    options.*path = std::filesystem::path(given.value);
}

// clang-format off
const std::array window_options{
    WindowOption{{.name = "--scale", .kind = ValueKind::number, .value_name = "N",
                  .help = "window size as N times the layout's (400 x 480 stacked), 1 to 16",
                  .default_text = "the largest that fits the display", .least = 1, .most = max_scale},
                 [](WindowOptions& options, const GivenOption& given) {
                     // The row admits 1 to max_scale, so the narrowing to int loses nothing for a
                     // value within those limits.
                     options.scale = static_cast<int>(given.number);
                 }},
    WindowOption{{.name = "--fps", .kind = ValueKind::number, .value_name = "N",
                  .help = "window frames per second, 0 = unpaced", .default_text = "60", .most = max_fps},
                 [](WindowOptions& options, const GivenOption& given) {
                     options.fps = static_cast<int>(given.number);
                 }},
    WindowOption{{.name = "--pause-on-focus-loss", .help = "pause while another window has the focus",
                  .default_text = "off"},
                 [](WindowOptions& options, const GivenOption&) { options.pause_on_focus_loss = true; }},
    WindowOption{{.name = "--config-dir", .kind = ValueKind::path, .value_name = "DIR",
                  .help = "the folder of keys.ini, settings.ini and gamecontrollerdb.txt;\n"
                          "settings.ini keeps the layout, swap, scaling, fullscreen and the\n"
                          "window's size and place; the options above win over it for a run",
                  .default_text = "$XDG_CONFIG_HOME/tesseravoltix, or ~/.config/tesseravoltix"},
                 set_path<&WindowOptions::config_dir>},
    WindowOption{{.name = "--record", .kind = ValueKind::path, .value_name = "FILE",
                  .help = "write the session in the window as an input script with its seed;\n"
                          "--input FILE plays it again, in the window or --headless",
                  .default_text = "none"},
                 set_path<&WindowOptions::record>},
    WindowOption{{.name = "--dump-window", .kind = ValueKind::path, .value_name = "DIR",
                  .help = "every window frame as DIR/frame-NNNNNN.png", .listed = false},
                 set_path<&WindowOptions::window_dump>},
};
// clang-format on

// The kept settings' options first, as the help lists them, then the window's own.
std::vector<OptionRow> all_rows()
{
    std::vector<OptionRow> rows;
    for (const SettingRow& setting : setting_rows()) {
        // A setting whose option has no name cannot be given on the command line, so it gets no
        // row here.
        if (!setting.option.name.empty()) rows.push_back(setting.option);
    }
    for (const WindowOption& option : window_options) rows.push_back(option.row);
    return rows;
}

}  // namespace

std::span<const OptionRow> window_option_rows()
{
    // Built on the first call and kept until the program ends, so the returned span and pointers
    // to its rows stay valid.
    static const std::vector<OptionRow> rows = all_rows();
    return rows;
}

WindowOptions read_window_options(std::span<const GivenOption> given)
{
    WindowOptions options;
    for (const GivenOption& option : given) {
        const OptionRow& row = *option.row;
        // A row with a kept_value stands for that fixed text and the option's own value is
        // ignored; otherwise the given value is used. Pushing in the given order matters, since
        // settings_for_run() applies them in turn and a later one overrides an earlier one.
        if (!row.kept_as.empty()) {
            options.settings.push_back(
                {row.kept_as, std::string(row.kept_value.empty() ? option.value : row.kept_value)});
            continue;
        }
        for (const WindowOption& own : window_options) {
            // Compared by name, not by address: all_rows() copies the rows, so a pointer into its
            // list never equals the address of a row in this table.
            if (own.row.name == row.name) own.take(options, option);
        }
    }
    return options;
}

}  // namespace platform
