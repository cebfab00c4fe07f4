// The window's own keys, which no button may take: help, pause, scaling, layout, fullscreen,
// screenshot.
#pragma once

#include <SDL.h>

#include <span>
#include <string_view>

namespace platform {

enum class HostAction { none, help, pause, scale_mode, swap_screens, next_layout, fullscreen, screenshot };

struct Hotkey {
    SDL_Keycode key;
    HostAction action;
    std::string_view what;  // for the help and for messages, e.g. "help"
};

// F1 help, F4 pause, F8 scaling mode, F9 swap, F10 layout, F11 fullscreen, F12 screenshot.
std::span<const Hotkey> hotkeys();

// What a key press does to the window; Alt+Enter is fullscreen too. Key repeats and releases do
// nothing, so holding F10 turns one layout on.
HostAction host_action(const SDL_KeyboardEvent& key);

// Alt+Enter, repeats included: a window key even though Enter alone is START, so it must not
// reach the buttons.
bool is_alt_enter(const SDL_KeyboardEvent& key);

// The hotkey's purpose when `key` is one, else empty.
std::string_view hotkey_purpose(SDL_Keycode key);

}  // namespace platform
