// The table of the window's own keys and how a key event becomes one of its actions.
#include "window/hotkeys.hpp"

#include <array>

namespace platform {
namespace {

// One table holds each window key with its action and wording, and both look-ups scan it, so a key
// added here is at once acted on, listed in the guide and refused in keys.ini.
constexpr std::array<Hotkey, 7> hotkey_table{{
    {SDLK_F1, HostAction::help, "help"},
    {SDLK_F4, HostAction::pause, "pause"},
    {SDLK_F8, HostAction::scale_mode, "next scaling"},
    {SDLK_F9, HostAction::swap_screens, "swap the screens"},
    {SDLK_F10, HostAction::next_layout, "next layout"},
    {SDLK_F11, HostAction::fullscreen, "fullscreen"},
    {SDLK_F12, HostAction::screenshot, "screenshot"},
}};

bool is_enter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

}  // namespace

std::span<const Hotkey> hotkeys() { return hotkey_table; }

// KMOD_ALT covers the left and the right Alt, so either one counts, whatever other modifiers are
// held.
bool is_alt_enter(const SDL_KeyboardEvent& key)
{
    return key.type == SDL_KEYDOWN && is_enter(key.keysym.sym) && (key.keysym.mod & KMOD_ALT) != 0;
}

HostAction host_action(const SDL_KeyboardEvent& key)
{
    if (key.type != SDL_KEYDOWN || key.repeat != 0) return HostAction::none;
    // Tested first because the table compares the key alone and has no Enter; Shift+F10 therefore
    // still gives next_layout.
    if (is_alt_enter(key)) return HostAction::fullscreen;
    for (const Hotkey& hotkey : hotkey_table) {
        if (hotkey.key == key.keysym.sym) return hotkey.action;
    }
    return HostAction::none;
}

std::string_view hotkey_purpose(SDL_Keycode key)
{
    for (const Hotkey& hotkey : hotkey_table) {
        if (hotkey.key == key) return hotkey.what;
    }
    return {};
}

}  // namespace platform
