// The window's settings kept between runs: settings.ini in the config folder.
//
//   layout = side         stacked, side or bottom (F10)
//   swap = no             yes or no (F9)
//   scale = sharp         crisp, sharp or smooth (F8)
//   fullscreen = no       yes or no (F11)
//   maximised = no        yes or no: the window manager's maximise (a fullscreen window comes
//                         back to it)
//   position = 120, 40    the window frame's top-left corner on the desktop
//   size = 800, 960       the inside of the window, in window units
//
// Comments start with '#' or ';'. A bad line is reported with its number and ignored: that
// setting keeps its default. A setting the file leaves out has its default. Each setting is one
// row of setting_rows(): its name, its value, its line in the file, the option that gives it for
// one run, and how a change in the run reaches the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/option_table.hpp"
#include "window/core/layout_choice.hpp"
#include "window/core/player_file.hpp"
#include "window/core/screen_layout.hpp"
#include "window/core/window_place.hpp"

namespace platform {

struct KeptSettings {
    LayoutChoice layout{};
    bool fullscreen = false;
    bool maximised = false;
    std::optional<WindowPosition> position{};  // none: placed as on a first start
    std::optional<PixelSize> size{};           // none: the largest size that fits

    friend bool operator==(const KeptSettings&, const KeptSettings&) = default;
};

// Positions beyond this are no desktop's; sizes run from 1 to it.
inline constexpr int max_window_coordinate = 32767;

struct SettingRow {
    std::string_view name;     // in settings.ini
    std::string_view comment;  // the line above it in the file
    // Sets the setting from its text; what the value should be when it cannot.
    std::optional<std::string> (*read)(std::string_view value, KeptSettings& settings);
    // Its value in the file; none: the file leaves it out.
    std::optional<std::string> (*write)(const KeptSettings& settings);
    // Takes the setting's end value into `kept` when the run changed it.
    void (*keep_change)(KeptSettings& kept, const KeptSettings& start, const KeptSettings& end);
    // The option that gives it for one run (kept_as is the setting); no name: none.
    OptionRow option{};
};

std::span<const SettingRow> setting_rows();

// A kept setting as a start option gave it: it wins over the file for that run.
struct GivenSetting {
    std::string_view name;  // a row's
    std::string value;

    friend bool operator==(const GivenSetting&, const GivenSetting&) = default;
};

// Sets `name` from `value` through its row; what the value should be when it cannot (or the
// name is no setting's).
std::optional<std::string> apply_setting(std::string_view name, std::string_view value, KeptSettings& settings);

struct SettingsReading : FileProblems {
    KeptSettings settings;
};

// The defaults with every good line of `text` applied; the first `most_problems` problems kept.
SettingsReading parse_settings(std::string_view text, std::size_t most_problems = max_reported_problems);

// The whole file with comments: what parse_settings reads back as `settings`.
std::string write_settings(const KeptSettings& settings);

inline constexpr const char* settings_file_name = "settings.ini";

// A few lines; a larger file is no settings.ini.
inline constexpr std::size_t max_settings_bytes = 64 * 1024;

struct LoadedSettings {
    SettingsReading reading;
    // False when something is at the name that could not be read (a folder, a FIFO, a file too
    // large or without access): the game then never writes over it.
    bool may_write = true;
    // Nothing is at the name yet: the game has not kept its settings there before.
    bool missing = false;
};

// FOLDER/settings.ini, read only when it is a regular file of at most max_settings_bytes; none
// is the defaults. Problems go to `messages` as "FILE:LINE: what", at most max_reported_problems,
// then how many more; a file that cannot be read leaves the defaults and says why.
LoadedSettings load_settings(const std::filesystem::path& folder, std::ostream& messages);

// Writes FOLDER/settings.ini whole into a new file beside it that then replaces it, so the old
// file stays as it was until the new one is complete. Nothing is thrown: a failure is the reason
// (a folder that cannot be made, a full disk, a folder at the name).
std::optional<std::string> save_settings(const std::filesystem::path& folder, const KeptSettings& settings);

}  // namespace platform
