// Reading and writing settings.ini: seven names, their values, line by line.
#include "window/core/settings_file.hpp"

#include <array>
#include <charconv>
#include <system_error>

#include "host/button_names.hpp"
#include "system/folder.hpp"
#include "system/new_file.hpp"
#include "system/quoted_text.hpp"

namespace platform {
namespace {

enum Setting {
    layout_setting,
    swap_setting,
    scale_setting,
    fullscreen_setting,
    maximised_setting,
    position_setting,
    size_setting
};
constexpr std::array<std::string_view, 7> setting_names{"layout",    "swap",     "scale", "fullscreen",
                                                        "maximised", "position", "size"};

std::optional<int> setting_of(std::string_view name)
{
    for (int setting = 0; setting < static_cast<int>(setting_names.size()); ++setting) {
        if (same_letters(name, setting_names[setting])) return setting;
    }
    return std::nullopt;
}

std::optional<bool> yes_or_no(std::string_view value)
{
    if (same_letters(value, "yes")) return true;
    if (same_letters(value, "no")) return false;
    return std::nullopt;
}

std::optional<int> whole_number(std::string_view text, int least, int most)
{
    text = trimmed(text);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < least || number > most) {
        return std::nullopt;
    }
    return number;
}

// "X, Y": two whole numbers from `least` to max_window_coordinate.
std::optional<std::pair<int, int>> number_pair(std::string_view value, int least)
{
    const auto comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto first = whole_number(value.substr(0, comma), least, max_window_coordinate);
    const auto second = whole_number(value.substr(comma + 1), least, max_window_coordinate);
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

std::string wants(std::string_view name, std::string_view what, std::string_view value)
{
    return std::string(name) + " wants " + std::string(what) + ", not '" + quoted_text(value) + "'";
}

// Applies one setting's value; the problem when it cannot be used.
std::optional<std::string> apply(int setting, std::string_view value, KeptSettings& settings)
{
    const std::string_view name = setting_names[setting];
    const std::string range = std::to_string(max_window_coordinate);
    switch (setting) {
    case layout_setting: {
        const auto kind = layout_from_name(value);
        if (!kind) return wants(name, "stacked, side or bottom", value);
        settings.layout.kind = *kind;
        return std::nullopt;
    }
    case scale_setting: {
        const auto mode = scale_mode_from_name(value);
        if (!mode) return wants(name, "crisp, sharp or smooth", value);
        settings.layout.scale = *mode;
        return std::nullopt;
    }
    case swap_setting:
    case fullscreen_setting:
    case maximised_setting: {
        const auto flag = yes_or_no(value);
        if (!flag) return wants(name, "yes or no", value);
        bool& kept = setting == swap_setting         ? settings.layout.swapped
                     : setting == fullscreen_setting ? settings.fullscreen
                                                     : settings.maximised;
        kept = *flag;
        return std::nullopt;
    }
    case position_setting: {
        const auto pair = number_pair(value, -max_window_coordinate);
        if (!pair) return wants(name, "X, Y (whole numbers from -" + range + " to " + range + ")", value);
        settings.position = WindowPosition{pair->first, pair->second};
        return std::nullopt;
    }
    default: {
        const auto pair = number_pair(value, 1);
        if (!pair) return wants(name, "WIDTH, HEIGHT (whole numbers from 1 to " + range + ")", value);
        settings.size = PixelSize{pair->first, pair->second};
        return std::nullopt;
    }
    }
}

std::string all_setting_names()
{
    std::string names;
    for (const std::string_view name : setting_names) names.append(names.empty() ? "" : " ").append(name);
    return names;
}

std::optional<std::string> line_problem(std::string_view line, KeptSettings& settings,
                                        std::array<int, setting_names.size()>& set_on_line, int number)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return "expected NAME = VALUE";
    const std::string_view name = trimmed(line.substr(0, equals));
    const auto setting = setting_of(name);
    if (!setting) return "unknown setting '" + quoted_text(name) + "' (the settings: " + all_setting_names() + ")";
    if (set_on_line[*setting] != 0) {
        return std::string(setting_names[*setting]) + " is already set on line " +
               std::to_string(set_on_line[*setting]);
    }
    auto problem = apply(*setting, trimmed(line.substr(equals + 1)), settings);
    if (!problem) set_on_line[*setting] = number;
    return problem;
}

constexpr const char* file_heading =
    "# TESSERAVOLTIX: the window's settings, kept from one run to the next.\n"
    "# The game writes this file when a setting is changed in the window (F8, F9, F10, F11,\n"
    "# resizing, moving or maximising it); --layout, --swap, --smooth-scale, --fullscreen and --scale win\n"
    "# over it for one run. A line with a mistake is reported when the game starts and ignored.\n"
    "# Delete this file to get the defaults back.\n";

const char* yes_no(bool flag) { return flag ? "yes" : "no"; }

}  // namespace

SettingsReading parse_settings(std::string_view text, std::size_t most_problems)
{
    SettingsReading reading;
    std::array<int, setting_names.size()> set_on_line{};
    for_each_config_line(text, [&](int number, std::string_view line) {
        auto problem = line_problem(line, reading.settings, set_on_line, number);
        if (!problem) return;
        if (reading.problems.size() < most_problems) {
            reading.problems.push_back({number, std::move(*problem)});
        } else {
            ++reading.problems_left_out;
        }
    });
    return reading;
}

std::string write_settings(const KeptSettings& settings)
{
    std::string text = file_heading;
    text += "\n# stacked (as the handheld), side (side by side) or bottom (the touch screen alone): F10\n";
    text += "layout = " + std::string(layout_name(settings.layout.kind)) + "\n";
    text += "# the screens trade places, yes or no: F9\n";
    text += std::string("swap = ") + yes_no(settings.layout.swapped) + "\n";
    text += "# crisp (whole steps), sharp (whole steps up, then smoothly down) or smooth: F8\n";
    text += "scale = " + std::string(scale_mode_name(settings.layout.scale)) + "\n";
    text += "# desktop fullscreen, yes or no: F11\n";
    text += std::string("fullscreen = ") + yes_no(settings.fullscreen) + "\n";
    text += "# maximised by the window manager, yes or no (after fullscreen too)\n";
    text += std::string("maximised = ") + yes_no(settings.maximised) + "\n";
    if (settings.position || settings.size) {
        text += "\n# the window: its frame's top-left corner on the desktop, and its inside size\n";
    }
    if (const auto& at = settings.position) {
        text += "position = " + std::to_string(at->x) + ", " + std::to_string(at->y) + "\n";
    }
    if (const auto& size = settings.size) {
        text += "size = " + std::to_string(size->width) + ", " + std::to_string(size->height) + "\n";
    }
    return text;
}

LoadedSettings load_settings(const std::filesystem::path& folder, std::ostream& messages)
{
    const auto file = folder / settings_file_name;
    const ConfigText text = read_config_file(file, max_settings_bytes, "the default settings", messages);
    if (!text.text) return {{}, text.missing, text.missing};
    LoadedSettings loaded{parse_settings(*text.text), true};
    report_problems(file, loaded.reading.problems, loaded.reading.problems_left_out, messages);
    return loaded;
}

std::optional<std::string> save_settings(const std::filesystem::path& folder, const KeptSettings& settings)
{
    if (const std::error_code error = make_folder(folder)) {
        return "cannot make the config folder " + folder.string() + ": " + error.message();
    }
    const auto file = folder / settings_file_name;
    try {
        NewFile written(part_file_beside(file));
        written.write(write_settings(settings));
        written.keep_as(file);
        return std::nullopt;
    } catch (const std::system_error& error) {
        return "cannot write " + file.string() + ": " + error.code().message();
    }
}

}  // namespace platform
