// Reading and writing keys.ini: the buttons' names, key names, line by line.
#include "window/key_config.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "3ds.h"
#include "system/folder.hpp"
#include "system/new_file.hpp"
#include "system/quoted_text.hpp"
#include "window/hotkeys.hpp"

namespace platform {
namespace {

// A handheld_buttons() entry, or handheld_button_count + a PointerKey; -1 for none.
int known_button(std::string_view name)
{
    const int button = button_index(name);
    if (button >= 0) return button;
    for (int key = 0; key < pointer_key_count; ++key) {
        if (same_letters(name, pointer_key_names[key])) return handheld_button_count + key;
    }
    return -1;
}

std::string_view button_name(int button)
{
    if (button < handheld_button_count) return handheld_buttons()[button].name;
    return pointer_key_names[button - handheld_button_count];
}

// The keys of a known_button() entry, of a KeyConfig or a const one.
template <class Config>
auto& keys_of(Config& config, int button)
{
    if (button < handheld_button_count) return config.keys[button];
    return config.pointer[button - handheld_button_count];
}

// A pointer key the file leaves at its default yields to a key the file gives a button: "A = Space"
// makes Space the A button only.
void drop_pointer_defaults_given_to_buttons(KeyConfig& config, const std::vector<int>& set_on_line)
{
    for (int key = 0; key < pointer_key_count; ++key) {
        if (set_on_line[handheld_button_count + key] != 0) continue;
        auto& pointer_keys = config.pointer[key];
        for (int button = 0; button < handheld_button_count; ++button) {
            if (set_on_line[button] == 0) continue;
            for (const SDL_Keycode taken : config.keys[button]) std::erase(pointer_keys, taken);
        }
    }
}

// The key a name stands for, or why it cannot be used.
std::optional<std::string> key_problem(std::string_view name, SDL_Keycode& key)
{
    if (name.empty()) return "an empty key name (the ',' key is written Comma)";
    key = key_from_name(name);
    // A name that does not read back as the same key (over-long UTF-8, say) would not survive the
    // file being written again: refuse it as unknown. (A name that is the key's own, in any case,
    // reads back alike: key_from_name does not tell cases apart.)
    const auto reads_back = [&] {
        const std::string written = key_name(key);
        return same_letters(trimmed(written), name) || key_from_name(trimmed(written)) == key;
    };
    if (key == SDLK_UNKNOWN || !reads_back()) return "unknown key '" + quoted_text(name) + "'";
    const std::string_view purpose = hotkey_purpose(key);
    if (!purpose.empty()) return std::string(name) + " is the window's key for " + std::string(purpose);
    return std::nullopt;
}

// keys.ini's rules: one per button and pointer key, its value a list of keys.
std::optional<std::size_t> find_button(std::string_view name)
{
    const int button = known_button(name);
    if (button < 0) return std::nullopt;
    return static_cast<std::size_t>(button);
}

std::string unknown_button(std::string_view name)
{
    if (name.empty()) return "no button before '='";
    std::string pointer_names;
    for (const std::string_view key : pointer_key_names) pointer_names.append(" ").append(key);
    return "unknown button '" + quoted_text(name) + "' (the buttons: " + all_button_names() +
           "; the pointer:" + pointer_names + ")";
}

std::string_view rule_name(std::size_t button) { return button_name(static_cast<int>(button)); }

std::optional<std::string> read_key_list(std::size_t button, std::string_view text, KeyConfig& config)
{
    std::vector<SDL_Keycode> keys;
    while (!text.empty()) {
        const auto comma = text.find(',');
        SDL_Keycode key = SDLK_UNKNOWN;
        if (auto problem = key_problem(trimmed(text.substr(0, comma)), key)) return problem;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    keys_of(config, static_cast<int>(button)) = std::move(keys);
    return std::nullopt;
}

constexpr LineRules<KeyConfig> key_rules{handheld_button_count + pointer_key_count,
                                         "BUTTON = KEY, KEY ...",
                                         find_button,
                                         unknown_button,
                                         rule_name,
                                         read_key_list};

std::string ascii_lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// SDL's key for each scancode's name, by the name in lower case (the first scancode of a name,
// as SDL finds it): what SDL_GetKeyFromName answers for any name of two characters or more.
// Made once from SDL itself, it saves comparing a name with some 500 others.
const std::unordered_map<std::string, SDL_Keycode>& scancode_name_table()
{
    static const auto table = [] {
        std::unordered_map<std::string, SDL_Keycode> names;
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
            const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
            if (name[0] == '\0' || name[1] == '\0') continue;
            names.emplace(ascii_lower(name), SDL_GetKeyFromName(name));
        }
        return names;
    }();
    return table;
}

std::string joined_key_names(const std::vector<SDL_Keycode>& keys)
{
    std::string names;
    for (const SDL_Keycode key : keys) {
        if (!names.empty()) names += ", ";
        names += key_name(key);
    }
    return names;
}

constexpr const char* file_heading =
    "# TESSERAVOLTIX: the keyboard keys for the handheld's buttons.\n"
    "# One line per button: BUTTON = KEY, KEY ... (several keys, or none after the '=').\n"
    "# Key names as SDL writes them: A, Left Shift, Keypad 4, Return, Space, Up ... (',' is Comma).\n"
    "# F1 F4 F8 F9 F10 F11 F12 and Alt+Enter belong to the window. A line with a mistake is\n"
    "# reported when the game starts and ignored. Delete this file to get the defaults back.\n";

std::string_view comment_before(std::string_view button)
{
    if (button == "A") return "\n# face and shoulder buttons\n";
    if (button == "START") return "\n# START, and SELECT (which quits)\n";
    if (button == "UP") return "\n# the D-pad\n";
    if (button == "CUP") return "\n# the Circle Pad\n";
    if (button == pointer_key_names[pointer_up]) {
        return "\n# the stylus pointer (a pad's right stick; its click is the stylus), and STYLUS, held\n"
               "# as the stylus at the pointer\n";
    }
    return "";
}

}  // namespace

KeyConfig default_key_config()
{
    // clang-format off
    return {{{
        {SDLK_a}, {SDLK_b}, {SDLK_x}, {SDLK_y}, {SDLK_l}, {SDLK_r},
        {SDLK_RETURN, SDLK_KP_ENTER}, {SDLK_BACKSPACE, SDLK_ESCAPE},
        {SDLK_UP}, {SDLK_DOWN}, {SDLK_LEFT}, {SDLK_RIGHT},
        {SDLK_KP_8}, {SDLK_KP_2}, {SDLK_KP_4}, {SDLK_KP_6},
    }}, {{{SDLK_t}, {SDLK_g}, {SDLK_f}, {SDLK_h}, {SDLK_SPACE}}}};
    // clang-format on
}

KeyConfigReading parse_key_config(std::string_view text, std::size_t most_problems)
{
    KeyConfigReading reading;
    reading.config = default_key_config();
    LineReading lines = read_lines(text, key_rules, reading.config, most_problems);
    drop_pointer_defaults_given_to_buttons(reading.config, lines.set_on_line);
    static_cast<FileProblems&>(reading) = std::move(lines);
    return reading;
}

std::string write_key_config(const KeyConfig& config)
{
    std::string text = file_heading;
    for (int i = 0; i < handheld_button_count + pointer_key_count; ++i) {
        const std::string_view name = button_name(i);
        text += comment_before(name);
        text += std::string(name) + " = " + joined_key_names(keys_of(config, i)) + "\n";
    }
    return text;
}

std::string key_name(SDL_Keycode key)
{
    if (key == SDLK_COMMA) return "Comma";
    if (key == SDLK_KP_COMMA) return "Keypad Comma";
    return SDL_GetKeyName(key);
}

SDL_Keycode key_from_name(std::string_view name)
{
    if (same_letters(name, "Comma")) return SDLK_COMMA;
    if (same_letters(name, "Keypad Comma")) return SDLK_KP_COMMA;
    name = name.substr(0, name.find('\0'));  // SDL reads the name as a C string
    // One character (or what starts as UTF-8) SDL reads at once; a longer name it compares with
    // every scancode's name, which the table does in one look-up.
    if (name.size() <= 1 || static_cast<unsigned char>(name.front()) >= 0xC0) {
        return SDL_GetKeyFromName(std::string(name).c_str());
    }
    const auto& table = scancode_name_table();
    const auto found = table.find(ascii_lower(name));
    return found == table.end() ? SDLK_UNKNOWN : found->second;
}

namespace {

// The first run's file. Anything already at the name (a link to nothing, too) is left alone.
void write_default_file(const std::filesystem::path& folder, const std::filesystem::path& file, std::ostream& messages)
{
    if (const std::error_code error = make_folder(folder)) {
        messages << "cannot make the config folder " << folder.string() << ": " << error.message()
                 << "; playing with the default keys\n";
        return;
    }
    try {
        NewFile written(file);
        written.write(write_key_config(default_key_config()));
        written.keep();
    } catch (const std::system_error& error) {
        messages << "cannot write " << file.string() << ": " << error.code().message()
                 << "; playing with the default keys\n";
    }
}

}  // namespace

KeyConfig load_key_config(const std::filesystem::path& folder, std::ostream& messages,
                          std::vector<KeyConfigProblem>* problems)
{
    const auto file = folder / key_config_file_name;
    const ConfigText text = read_config_file(file, max_key_config_bytes, "the default keys", messages);
    if (text.missing) write_default_file(folder, file, messages);
    if (!text.text) return default_key_config();
    KeyConfigReading reading = parse_key_config(*text.text);
    report_problems(file, reading.problems, reading.problems_left_out, messages);
    if (problems) *problems = reading.problems;
    return std::move(reading.config);
}

}  // namespace platform
