// What each key and pad button does in the window, as rows of text: for the help drawn over the
// window (F1) and for --help.
#pragma once

#include <string>
#include <vector>

#include "window/key_config.hpp"

namespace platform {

struct GuideRow {
    std::string control;  // "A", "D-pad", "stylus"
    std::string keys;     // the keyboard keys (or the mouse)
    std::string pad;      // the gamepad's counterpart
};

// The handheld's controls with the keys `config` gives them.
std::vector<GuideRow> button_guide(const KeyConfig& config);

struct WindowKeyRow {
    std::string keys;  // "F11, Alt+Enter"
    std::string what;  // "fullscreen"
};

// F1 help, F4 pause ... as hotkeys() has them.
std::vector<WindowKeyRow> window_key_guide();

// Both guides as plain text lines for the terminal, indented by two spaces.
std::string key_guide_text(const KeyConfig& config);

}  // namespace platform
