// Which keyboard keys press which of the handheld's buttons: keys.ini in the config folder.
//
//   # comment (a line starting with '#' or ';')
//   A = A, Keypad 6       several keys per button, named as SDL names them
//   CUP =                 no key for the Circle Pad's up
//
// Buttons are named as in input scripts (A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN
// CLEFT CRIGHT, any case); the stylus pointer's keys as POINTER_UP POINTER_DOWN POINTER_LEFT
// POINTER_RIGHT and STYLUS (held: the stylus pressed at the pointer). A bad line is reported with
// its number and ignored: that button keeps its default keys.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/button_names.hpp"
#include "window/core/player_file.hpp"

namespace platform {

// The stylus pointer's keys, after the buttons in keys.ini.
enum PointerKey { pointer_up, pointer_down, pointer_left, pointer_right, pointer_stylus, pointer_key_count };
inline constexpr std::array<std::string_view, pointer_key_count> pointer_key_names{
    "POINTER_UP", "POINTER_DOWN", "POINTER_LEFT", "POINTER_RIGHT", "STYLUS"};

struct KeyConfig {
    std::array<std::vector<SDL_Keycode>, handheld_button_count> keys;  // by handheld_buttons() entry
    std::array<std::vector<SDL_Keycode>, pointer_key_count> pointer;   // by PointerKey

    friend bool operator==(const KeyConfig&, const KeyConfig&) = default;
};

// Letters for the face and shoulder buttons, arrows for the D-pad, Return and Keypad Enter for
// START, Backspace and Escape for SELECT, Keypad 8 4 2 6 for the Circle Pad; T G F H move the
// stylus pointer and Space presses the stylus at it.
KeyConfig default_key_config();

using KeyConfigProblem = ConfigProblem;

struct KeyConfigReading : FileProblems {
    KeyConfig config;
};

// The defaults with every good line of `text` applied; the first `most_problems` problems kept.
// Offending text in the problems is quoted with quoted_text (short, control characters escaped).
KeyConfigReading parse_key_config(std::string_view text, std::size_t most_problems = max_reported_problems);

// The whole file with comments: what parse_key_config reads back as `config`.
std::string write_key_config(const KeyConfig& config);

// SDL's name for a key, except "Comma" and "Keypad Comma", which a list could not hold.
std::string key_name(SDL_Keycode key);
// SDLK_UNKNOWN for a name SDL does not know.
SDL_Keycode key_from_name(std::string_view name);

inline constexpr const char* key_config_file_name = "keys.ini";

// The lines of keys fit in a kilobyte; a larger file is no keys.ini.
inline constexpr std::size_t max_key_config_bytes = 1024 * 1024;

// FOLDER/keys.ini, written with the defaults first when nothing has the name (it is created
// exclusively: never through a link, never over a file). Read only when it is a regular file of
// at most max_key_config_bytes (a FIFO is never waited on). Problems go to `messages` as
// "FILE:LINE: what", at most max_reported_problems, then how many more; a file that cannot be
// read or written leaves the defaults and says why.
// `problems`, when given, also gets the problems reported.
KeyConfig load_key_config(const std::filesystem::path& folder, std::ostream& messages,
                          std::vector<KeyConfigProblem>* problems = nullptr);

}  // namespace platform
