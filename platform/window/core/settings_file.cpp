// Reading and writing settings.ini: one row per setting, line by line.
#include "window/core/settings_file.hpp"

#include <array>
#include <charconv>
#include <system_error>

#include "host/button_names.hpp"
#include "system/quoted_text.hpp"

namespace platform {
namespace {

// Converts the window's settings to and from text through one table, `rows`, whose entries join a
// name to functions built from two parts: a lambda that reaches the field and a struct that
// converts its kind of value. parse_settings hands the text to read_lines with rules that look
// rows up by index, then checks the size against the layout once the lines are in. write_settings
// walks the same table, so the file follows the table's order. apply_setting uses the same readers
// for a single name and value.
std::optional<bool> yes_or_no(std::string_view value)
{
    if (same_letters(value, "yes")) return true;
    if (same_letters(value, "no")) return false;
    return std::nullopt;
}

// The number must fill the text: from_chars stops at the first character it cannot use, so "12px"
// leaves `end` short and is refused. Empty text, a leading '+' and a number too big for int are
// refused too.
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
    // Splits at the first comma; with "1, 2, 3" the second part is "2, 3", which whole_number
    // refuses.
    const auto comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto first = whole_number(value.substr(0, comma), least, max_window_coordinate);
    const auto second = whole_number(value.substr(comma + 1), least, max_window_coordinate);
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

const std::string coordinate_range = std::to_string(max_window_coordinate);

// How each kind of value is read and written.
struct YesNo {
    static std::optional<bool> read(std::string_view value) { return yes_or_no(value); }
    static std::string write(bool flag) { return flag ? "yes" : "no"; }
    static std::string wants() { return "yes or no"; }
};

// Like the other value kinds, this offers read, write and wants under those exact names, which
// read_value and write_value rely on. A new kind of setting needs the same three.
struct Layout {
    static std::optional<LayoutKind> read(std::string_view value) { return layout_from_name(value); }
    static std::string write(LayoutKind kind) { return std::string(layout_name(kind)); }
    static std::string wants() { return word_choices(layout_names); }
};

struct Scale {
    static std::optional<ScaleMode> read(std::string_view value) { return scale_mode_from_name(value); }
    static std::string write(ScaleMode mode) { return std::string(scale_mode_name(mode)); }
    static std::string wants() { return word_choices(scale_mode_names); }
};

struct Position {
    static std::optional<WindowPosition> read(std::string_view value)
    {
        // Negative coordinates are allowed, since a monitor left of or above the main one has
        // them.
        const auto pair = number_pair(value, -max_window_coordinate);
        if (!pair) return std::nullopt;
        return WindowPosition{pair->first, pair->second};
    }
    static std::string write(WindowPosition at) { return std::to_string(at.x) + ", " + std::to_string(at.y); }
    static std::string wants()
    {
        return "X, Y (whole numbers from -" + coordinate_range + " to " + coordinate_range + ")";
    }
};

struct Size {
    static std::optional<PixelSize> read(std::string_view value)
    {
        // Starting at 1 keeps a window without area out of the settings.
        const auto pair = number_pair(value, 1);
        if (!pair) return std::nullopt;
        return PixelSize{pair->first, pair->second};
    }
    static std::string write(PixelSize size) { return std::to_string(size.width) + ", " + std::to_string(size.height); }
    static std::string wants() { return "WIDTH, HEIGHT (whole numbers from 1 to " + coordinate_range + ")"; }
};

// Row functions for the setting that `Field{}(settings)` reaches, its value read and written by `Value`.
template <typename Field, typename Value>
std::optional<std::string> read_value(std::string_view text, KeptSettings& settings)
{
    const auto value = Value::read(text);
    // A returned text means failure and says what was expected; the settings are untouched then.
    if (!value) return Value::wants();
    Field{}(settings) = *value;
    return std::nullopt;
}

template <typename Field, typename Value>
std::optional<std::string> write_value(const KeptSettings& settings)
{
    const auto& value = Field{}(settings);
    // Tells optional fields (position, size) from plain ones at compile time. An optional without
    // a value gives no text, so the file gets no line for it; a plain field always has something
    // to write.
    if constexpr (requires { value.has_value(); }) {
        if (!value) return std::nullopt;
        return Value::write(*value);
    } else {
        return Value::write(value);
    }
}

template <typename Field>
void keep_change(KeptSettings& kept, const KeptSettings& start, const KeptSettings& end)
{
    // Compares the run's start with its end, not with `kept`. If fullscreen was true at both while
    // `kept` says false, `kept` stays false: a value that merely held during the run does not
    // reach the file.
    if (Field{}(end) != Field{}(start)) Field{}(kept) = Field{}(end);
}

// The row of the setting that `field(settings)` reaches.
template <typename Value, typename Field>
constexpr SettingRow row(std::string_view name, Field, std::string_view comment, OptionRow option = {})
{
    // The lambda is passed for its type alone. As it captures nothing, the row functions can
    // create it again with Field{}, and they stay plain function pointers that fit a constexpr
    // table.
    return {name, comment, read_value<Field, Value>, write_value<Field, Value>, keep_change<Field>, option};
}

// clang-format off
const std::array rows{
    row<Layout>("layout", [](auto& s) -> auto& { return s.layout.kind; },
        "stacked (as the handheld), side (side by side) or bottom (the touch screen alone): F10",
        {.name = "--layout", .kind = ValueKind::word, .value_name = "NAME",
         .help = "stacked (as the handheld), side (side by side) or bottom (the touch\n"
                 "screen alone); F10 turns to the next in the window",
         .default_text = "stacked", .words = layout_names, .kept_as = "layout"}),
    row<YesNo>("swap", [](auto& s) -> auto& { return s.layout.swapped; },
        "the screens trade places, yes or no: F9",
        {.name = "--swap", .help = "the screens trade places; F9 in the window", .default_text = "off",
         .kept_as = "swap", .kept_value = "yes"}),
    row<Scale>("scale", [](auto& s) -> auto& { return s.layout.scale; },
        "crisp (whole steps), sharp (whole steps up, then smoothly down) or smooth: F8",
        {.name = "--smooth-scale",
         .help = "fill the window with smooth scaling; F8 turns crisp whole steps, sharp\nfill, smooth",
         .default_text = "sharp fill, whole steps up then smoothly down", .kept_as = "scale",
         .kept_value = "smooth"}),
    row<YesNo>("fullscreen", [](auto& s) -> auto& { return s.fullscreen; },
        "desktop fullscreen, yes or no: F11",
        {.name = "--fullscreen", .help = "start in desktop fullscreen; F11 or Alt+Enter", .default_text = "off",
         .kept_as = "fullscreen", .kept_value = "yes"}),
    row<YesNo>("maximised", [](auto& s) -> auto& { return s.maximised; },
        "maximised by the window manager, yes or no (after fullscreen too)",
        {.name = "--maximised", .help = "start with the window maximised (not with --scale)", .default_text = "off",
         .kept_as = "maximised", .kept_value = "yes"}),
    row<Position>("position", [](auto& s) -> auto& { return s.position; },
        "the window frame's top-left corner on the desktop"),
    row<Size>("size", [](auto& s) -> auto& { return s.size; },
        "the inside of the window, in window units"),
};
// clang-format on

const SettingRow* row_named(std::string_view name)
{
    for (const SettingRow& setting : rows) {
        if (same_letters(name, setting.name)) return &setting;
    }
    // Callers tell an unknown name by the null pointer; otherwise the pointer is to an element of
    // `rows`, which find_row needs.
    return nullptr;
}

// Builds messages such as: swap wants yes or no, not 'maybe'.
std::string wants(std::string_view name, std::string_view what, std::string_view value)
{
    return std::string(name) + " wants " + std::string(what) + ", not '" + quoted_text(value) + "'";
}

std::string all_setting_names()
{
    std::string names;
    for (const SettingRow& setting : rows) names.append(names.empty() ? "" : " ").append(setting.name);
    return names;
}

// settings.ini's rules: one per row.
std::optional<std::size_t> find_row(std::string_view name)
{
    const SettingRow* setting = row_named(name);
    if (!setting) return std::nullopt;
    // The distance from the table's start is the row's index, the form in which the line rules
    // refer to settings.
    return static_cast<std::size_t>(setting - rows.data());
}

std::string unknown_setting(std::string_view name)
{
    return "unknown setting '" + quoted_text(name) + "' (the settings: " + all_setting_names() + ")";
}

std::string_view row_name(std::size_t row) { return rows[row].name; }

// Adds the setting's name and the refused value to the reader's short phrase, whereas
// apply_setting returns the phrase bare for its caller to word.
std::optional<std::string> read_row(std::size_t row, std::string_view value, KeptSettings& settings)
{
    if (auto what = rows[row].read(value, settings)) return wants(rows[row].name, *what, value);
    return std::nullopt;
}

constexpr LineRules<KeptSettings> setting_rules{rows.size(),     "NAME = VALUE", find_row,
                                                unknown_setting, row_name,       read_row};

// A window smaller than its layout at 1x shows nothing whole: such a size is refused.
std::optional<std::string> size_below_one_x(const KeptSettings& settings)
{
    const auto& size = settings.size;
    const PixelSize one_x = layout_size(settings.layout);
    // One side too small is enough to refuse. 800, 400 fails for the stacked layout because 400 is
    // below 480, yet passes side by side, which needs 720, 240. No size at all is fine.
    if (!size || (size->width >= one_x.width && size->height >= one_x.height)) return std::nullopt;
    return "size wants at least " + Size::write(one_x) + " (the " + std::string(layout_name(settings.layout.kind)) +
           " layout at 1x), not '" + Size::write(*size) + "'";
}

constexpr const char* file_heading =
    "# TESSERAVOLTIX: the window's settings, kept from one run to the next.\n"
    "# The game writes this file when a setting is changed in the window (F8, F9, F10, F11,\n"
    "# resizing, moving or maximising it); --layout, --swap, --smooth-scale, --fullscreen and --scale\n"
    "# win over it for one run. A line with a mistake is reported when the game starts and ignored.\n"
    "# Delete this file to get the defaults back.\n";

}  // namespace

std::span<const SettingRow> setting_rows() { return rows; }

std::optional<std::string> apply_setting(std::string_view name, std::string_view value, KeptSettings& settings)
{
    const SettingRow* setting = row_named(name);
    // Worded like the rows' own answers, as the thing that was wanted, so a caller can put either
    // into the same sentence.
    if (!setting) return "a setting of settings.ini";
    return setting->read(value, settings);
}

SettingsReading parse_settings(std::string_view text, std::size_t most_problems)
{
    SettingsReading reading;
    // Good lines go straight into reading.settings, over the defaults it starts with.
    LineReading lines = read_lines(text, setting_rules, reading.settings, most_problems);
    // Checked after the last line because the answer depends on the layout, whose line may come
    // after the size's.
    if (auto problem = size_below_one_x(reading.settings)) {
        // A problem here means the size has a value, and the defaults have none, so a line of the
        // text set it; that line's number goes with the message. The size then goes back to none
        // while the layout stays.
        lines.add(lines.set_on_line[*find_row("size")], std::move(*problem), most_problems);
        reading.settings.size.reset();
    }
    // Moves only the problems part into the result, leaving the settings already read in place. It
    // has to follow the size check, which still adds to `lines`.
    static_cast<FileProblems&>(reading) = std::move(lines);
    return reading;
}

std::string write_settings(const KeptSettings& settings)
{
    std::string text = file_heading;
    for (const SettingRow& setting : rows) {
        // A setting without a value is left out along with its comment, and reading the file back
        // gives its default.
        if (const auto value = setting.write(settings)) {
            text += "\n# " + std::string(setting.comment) + "\n" + std::string(setting.name) + " = " + *value + "\n";
        }
    }
    return text;
}

LoadedSettings load_settings(const std::filesystem::path& folder, std::ostream& messages)
{
    const auto file = folder / settings_file_name;
    const ConfigText text = read_config_file(file, max_settings_bytes, "the default settings", messages);
    // `missing` fills both flags: with nothing at the name the game may write there, while
    // something that could not be read forbids it.
    if (!text.text) return {{}, text.missing, text.missing};
    // Lines with mistakes do not forbid writing; a later save then replaces them with good values.
    LoadedSettings loaded{parse_settings(*text.text), true};
    report_problems(file, loaded.reading.problems, loaded.reading.problems_left_out, messages);
    return loaded;
}

std::optional<std::string> save_settings(const std::filesystem::path& folder, const KeptSettings& settings)
{
    // The text is complete before the file is touched, and the reason for a failure is passed on
    // as it comes.
    return write_config_file(folder, settings_file_name, write_settings(settings));
}

}  // namespace platform
