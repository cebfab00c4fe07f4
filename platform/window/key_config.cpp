// Reading and writing keys.ini: the buttons' names, key names, line by line.
#include "window/key_config.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "3ds.h"
#include "window/hotkeys.hpp"

namespace platform {
namespace {


// A line that cannot be used; what() is the reason.
class LineProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string_view trimmed(std::string_view text)
{
    const auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// A handheld_buttons() entry, or handheld_button_count + a PointerKey.
int known_button(std::string_view name)
{
    const int button = button_index(name);
    if (button >= 0) return button;
    for (int key = 0; key < pointer_key_count; ++key) {
        if (same_letters(name, pointer_key_names[key])) return handheld_button_count + key;
    }
    std::string pointer_names;
    for (const std::string_view key : pointer_key_names) pointer_names.append(" ").append(key);
    throw LineProblem("unknown button '" + std::string(name) + "' (the buttons: " + all_button_names() +
                      "; the pointer:" + pointer_names + ")");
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

SDL_Keycode usable_key(std::string_view name)
{
    if (name.empty()) throw LineProblem("an empty key name (the ',' key is written Comma)");
    const SDL_Keycode key = key_from_name(name);
    // A name that does not read back as the same key (over-long UTF-8, say) would not survive the
    // file being written again: refuse it as unknown.
    if (key == SDLK_UNKNOWN || key_from_name(trimmed(key_name(key))) != key)
        throw LineProblem("unknown key '" + std::string(name) + "'");
    const std::string_view purpose = hotkey_purpose(key);
    if (!purpose.empty()) {
        throw LineProblem(std::string(name) + " is the window's key for " + std::string(purpose));
    }
    return key;
}

std::vector<SDL_Keycode> key_list(std::string_view text)
{
    std::vector<SDL_Keycode> keys;
    if (trimmed(text).empty()) return keys;
    while (true) {
        const auto comma = text.find(',');
        const SDL_Keycode key = usable_key(trimmed(text.substr(0, comma)));
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        if (comma == std::string_view::npos) return keys;
        text.remove_prefix(comma + 1);
    }
}

struct ButtonLine {
    int button;
    std::vector<SDL_Keycode> keys;
};

ButtonLine read_button_line(std::string_view line)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) throw LineProblem("expected BUTTON = KEY, KEY ...");
    const std::string_view name = trimmed(line.substr(0, equals));
    if (name.empty()) throw LineProblem("no button before '='");
    return {known_button(name), key_list(line.substr(equals + 1))};
}

bool is_comment_or_blank(std::string_view line) { return line.empty() || line.front() == '#' || line.front() == ';'; }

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

// A pointer key the file leaves at its default yields to a key the file gives a button: "A = Space"
// makes Space the A button only.
void drop_pointer_defaults_given_to_buttons(KeyConfig& config,
                                            const std::array<int, handheld_button_count + pointer_key_count>& set_on_line)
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

}  // namespace

KeyConfig default_key_config()
{
    return {{{
        {SDLK_a}, {SDLK_b}, {SDLK_x}, {SDLK_y}, {SDLK_l}, {SDLK_r},
        {SDLK_RETURN, SDLK_KP_ENTER}, {SDLK_BACKSPACE, SDLK_ESCAPE},
        {SDLK_UP}, {SDLK_DOWN}, {SDLK_LEFT}, {SDLK_RIGHT},
        {SDLK_KP_8}, {SDLK_KP_2}, {SDLK_KP_4}, {SDLK_KP_6},
    }}, {{{SDLK_t}, {SDLK_g}, {SDLK_f}, {SDLK_h}, {SDLK_SPACE}}}};
}

KeyConfigReading parse_key_config(std::string_view text)
{
    KeyConfigReading reading{default_key_config(), {}};
    std::array<int, handheld_button_count + pointer_key_count> set_on_line{};
    for (int number = 1; !text.empty(); ++number) {
        const auto newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (is_comment_or_blank(line)) continue;
        try {
            ButtonLine button_line = read_button_line(line);
            const int earlier = set_on_line[button_line.button];
            if (earlier != 0) {
                throw LineProblem(std::string(button_name(button_line.button)) + " is already set on line " +
                                  std::to_string(earlier));
            }
            set_on_line[button_line.button] = number;
            keys_of(reading.config, button_line.button) = std::move(button_line.keys);
        } catch (const LineProblem& problem) {
            reading.problems.push_back({number, problem.what()});
        }
    }
    drop_pointer_defaults_given_to_buttons(reading.config, set_on_line);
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
    return SDL_GetKeyFromName(std::string(name).c_str());
}

KeyConfig load_key_config(const std::filesystem::path& folder, std::ostream& messages)
{
    const auto file = folder / key_config_file_name;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        std::filesystem::create_directories(folder, error);
        std::ofstream out(file, std::ios::binary);
        out << write_key_config(default_key_config());
        out.close();
        if (!out) messages << "cannot write " << file.string() << "; playing with the default keys\n";
        return default_key_config();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, error)) {
        messages << "cannot read " << file.string() << "; playing with the default keys\n";
        return default_key_config();
    }
    std::ostringstream text;
    text << in.rdbuf();
    KeyConfigReading reading = parse_key_config(text.str());
    for (const auto& problem : reading.problems) {
        messages << file.string() << ':' << problem.line << ": " << problem.what << "; line ignored\n";
    }
    return std::move(reading.config);
}

}  // namespace platform
