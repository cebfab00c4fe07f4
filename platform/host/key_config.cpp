// Reading and writing keys.ini: the buttons' names, key names, line by line.
#include "host/key_config.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "3ds.h"
#include "host/hotkeys.hpp"
#include "system/folder.hpp"
#include "system/new_file.hpp"
#include "system/quoted_text.hpp"
#include "system/regular_file.hpp"

namespace platform {
namespace {

// Turns the text of keys.ini into a list of keys for each handheld button, and back. A button's
// position in this table is its index throughout: the parser finds it by name and stores the keys
// under it, and the writer walks the table in the same order. Loading starts from the defaults,
// lets each good line replace one button's keys, and prints the problems collected on the way. The
// helpers report a bad line by throwing LineProblem, which the parser catches line by line, so one
// mistake does not cost the other lines.
constexpr std::array<HandheldButton, handheld_button_count> button_table{{
    {"A", KEY_A}, {"B", KEY_B}, {"X", KEY_X}, {"Y", KEY_Y}, {"L", KEY_L}, {"R", KEY_R},
    {"START", KEY_START}, {"SELECT", KEY_SELECT},
    {"UP", KEY_DUP}, {"DOWN", KEY_DDOWN}, {"LEFT", KEY_DLEFT}, {"RIGHT", KEY_DRIGHT},
    {"CUP", KEY_CPAD_UP}, {"CDOWN", KEY_CPAD_DOWN}, {"CLEFT", KEY_CPAD_LEFT}, {"CRIGHT", KEY_CPAD_RIGHT},
}};

// A line that cannot be used; what() is the reason.
class LineProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string_view trimmed(std::string_view text)
{
    // std::isspace is undefined for a negative char, which a UTF-8 byte can be, hence the cast.
    // '\r' counts as space, so lines ending in CRLF read like the rest.
    const auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// Compares without regard to case. Passing both ends makes the lengths count too, so "A" does not
// match "AB".
bool same_letters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// The result also indexes KeyConfig::keys. An unknown name throws, so no caller has to handle a
// "not found" index.
int button_index(std::string_view name)
{
    for (int i = 0; i < handheld_button_count; ++i) {
        if (same_letters(button_table[i].name, name)) return i;
    }
    throw LineProblem("unknown button '" + quoted_text(name) +
                      "' (the buttons: A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN CLEFT CRIGHT)");
}

SDL_Keycode usable_key(std::string_view name)
{
    // A doubled or trailing comma ends up here: "Q," leaves an empty name after Q, and the whole
    // line is refused.
    if (name.empty()) throw LineProblem("an empty key name (the ',' key is written Comma)");
    const SDL_Keycode key = key_from_name(name);
    // A name that does not read back as the same key (over-long UTF-8, say) would not survive the
    // file being written again: refuse it as unknown.
    if (key == SDLK_UNKNOWN || key_from_name(trimmed(key_name(key))) != key)
        throw LineProblem("unknown key '" + quoted_text(name) + "'");
    // Asked by key code, not by spelling, so "f10" is refused just as "F10" is.
    const std::string_view purpose = hotkey_purpose(key);
    if (!purpose.empty()) {
        throw LineProblem(std::string(name) + " is the window's key for " + std::string(purpose));
    }
    return key;
}

// Blank text is a valid empty list: "A =" leaves the button with no key. A single bad name throws,
// so a list is taken whole or not at all.
std::vector<SDL_Keycode> key_list(std::string_view text)
{
    std::vector<SDL_Keycode> keys;
    if (trimmed(text).empty()) return keys;
    while (true) {
        // For "Q, W" the comma is at 1: "Q" is read, two characters are dropped, and " W" is
        // trimmed on the next turn. Without a comma, substr takes all that remains.
        const auto comma = text.find(',');
        const SDL_Keycode key = usable_key(trimmed(text.substr(0, comma)));
        // A key named twice is kept once, at its first place.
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
    // Only the first '=' splits the line, so a later one stays in the key list: "A = =" gives the
    // name "A" and the list " =".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) throw LineProblem("expected BUTTON = KEY, KEY ...");
    const std::string_view name = trimmed(line.substr(0, equals));
    if (name.empty()) throw LineProblem("no button before '='");
    return {button_index(name), key_list(line.substr(equals + 1))};
}

// Expects a trimmed line; otherwise an indented '#' or a line of spaces would be taken for a
// button line.
bool is_comment_or_blank(std::string_view line) { return line.empty() || line.front() == '#' || line.front() == ';'; }

// Uses the separator key_list splits on. No keys give empty text, which reads back as an empty
// list.
std::string joined_key_names(const std::vector<SDL_Keycode>& keys)
{
    std::string names;
    for (const SDL_Keycode key : keys) {
        if (!names.empty()) names += ", ";
        names += key_name(key);
    }
    return names;
}

// Each line begins with '#', so the parser skips the heading when the file is read again.
constexpr const char* file_heading =
    "# TESSERAVOLTIX: the keyboard keys for the handheld's buttons.\n"
    "# One line per button: BUTTON = KEY, KEY ... (several keys, or none after the '=').\n"
    "# Key names as SDL writes them: A, Left Shift, Keypad 4, Return, Space, Up ... (',' is Comma).\n"
    "# F1 F4 F8 F9 F10 F11 F12 and Alt+Enter belong to the window. A line with a mistake is\n"
    "# reported when the game starts and ignored. Delete this file to get the defaults back.\n";

// Keyed to the first button of each group, so the headings fit only while button_table keeps its
// order.
std::string_view comment_before(std::string_view button)
{
    if (button == "A") return "\n# face and shoulder buttons\n";
    if (button == "START") return "\n# START, and SELECT (which quits)\n";
    if (button == "UP") return "\n# the D-pad\n";
    if (button == "CUP") return "\n# the Circle Pad\n";
    return "";
}

}  // namespace

const std::array<HandheldButton, handheld_button_count>& handheld_buttons() { return button_table; }

// The rows follow button_table one for one; reordering either alone would give buttons each
// other's keys.
KeyConfig default_key_config()
{
    return {{{
        {SDLK_a}, {SDLK_b}, {SDLK_x}, {SDLK_y}, {SDLK_l}, {SDLK_r},
        {SDLK_RETURN, SDLK_KP_ENTER}, {SDLK_BACKSPACE, SDLK_ESCAPE},
        {SDLK_UP}, {SDLK_DOWN}, {SDLK_LEFT}, {SDLK_RIGHT},
        {SDLK_KP_8}, {SDLK_KP_2}, {SDLK_KP_4}, {SDLK_KP_6},
    }}};
}

KeyConfigReading parse_key_config(std::string_view text, std::size_t most_problems)
{
    KeyConfigReading reading{default_key_config(), {}};
    // Line numbers start at 1, so 0 can mean that no line has set the button yet.
    std::array<int, handheld_button_count> set_on_line{};
    for (int number = 1; !text.empty(); ++number) {
        const auto newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        // The last line may lack a newline; the text is then emptied, which ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (is_comment_or_blank(line)) continue;
        try {
            ButtonLine button_line = read_button_line(line);
            const int earlier = set_on_line[button_line.button];
            if (earlier != 0) {
                throw LineProblem(std::string(button_table[button_line.button].name) + " is already set on line " +
                                  std::to_string(earlier));
            }
            set_on_line[button_line.button] = number;
            reading.config.keys[button_line.button] = std::move(button_line.keys);
        } catch (const LineProblem& problem) {
            // Past the limit problems are only counted, so a file full of mistakes cannot flood
            // the messages.
            if (reading.problems.size() < most_problems) {
                reading.problems.push_back({number, problem.what()});
            } else {
                ++reading.problems_left_out;
            }
        }
    }
    return reading;
}

std::string write_key_config(const KeyConfig& config)
{
    std::string text = file_heading;
    for (int i = 0; i < handheld_button_count; ++i) {
        const std::string_view name = button_table[i].name;
        text += comment_before(name);
        text += std::string(name) + " = " + joined_key_names(config.keys[i]) + "\n";
    }
    return text;
}

// The comma separates keys in a list, so the two comma keys need names without one. key_from_name
// must know the same two names, or a written file would not read back.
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

namespace {

// The first run's file. Anything already at the name (a link to nothing, too) is left alone.
void write_default_file(const std::filesystem::path& folder, const std::filesystem::path& file,
                        std::ostream& messages)
{
    // The error code tests true only on failure. The caller plays with the defaults either way, so
    // a failure costs just a message.
    if (const std::error_code error = make_folder(folder)) {
        messages << "cannot make the config folder " << folder.string() << ": " << error.message()
                 << "; playing with the default keys\n";
        return;
    }
    try {
        NewFile written(file);
        written.write(write_key_config(default_key_config()));
        // Comes last, so a write that throws never reaches it.
        written.keep();
    } catch (const std::system_error& error) {
        messages << "cannot write " << file.string() << ": " << error.code().message()
                 << "; playing with the default keys\n";
    }
}

bool is_dangling_link(const std::filesystem::path& file)
{
    std::error_code error;
    // symlink_status looks at the link itself, not its target. The caller asks only after the file
    // was found missing, so a link here has no target.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(file, error));
}

}  // namespace

KeyConfig load_key_config(const std::filesystem::path& folder, std::ostream& messages)
{
    const auto file = folder / key_config_file_name;
    const FileText text = read_regular_file(file, max_key_config_bytes);
    // Only a name with nothing at it gets a new file. A file that is there but cannot be read
    // falls through to the message below and is not replaced.
    if (text.failure == ReadFailure::missing && !is_dangling_link(file)) {
        write_default_file(folder, file, messages);
        return default_key_config();
    }
    if (!text.ok()) {
        const std::string reason = text.failure == ReadFailure::missing ? "it is a link to nothing" : text.reason;
        messages << "cannot read " << file.string() << ": " << reason << "; playing with the default keys\n";
        return default_key_config();
    }
    KeyConfigReading reading = parse_key_config(text.text);
    for (const auto& problem : reading.problems) {
        messages << file.string() << ':' << problem.line << ": " << problem.what << "; line ignored\n";
    }
    if (reading.problems_left_out > 0) {
        messages << file.string() << ": " << reading.problems_left_out << " more lines with mistakes, ignored\n";
    }
    // A member of a local is not moved implicitly on return; without std::move the key lists would
    // be copied.
    return std::move(reading.config);
}

}  // namespace platform
