// The page's keyboard, pointer, on-screen buttons and gamepads standing in for the buttons and the
// stylus, with the desktop's rules: the A B X Y L R keys are those buttons, the arrow keys the
// D-pad, Enter START, Backspace SELECT; the on-screen buttons and a pad's buttons are the
// handheld's buttons of their names; the mouse, a pen or a finger pressed on the bottom screen is
// the stylus, held at the nearest edge when dragged off it and lifted wherever it is released; a
// press elsewhere is no touch. A press stays held until a sample has seen it, so a tap quicker than
// a pass counts. Each key and each button of each source is held on its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "3ds.h"
#include "host/button_names.hpp"
#include "host/held_control.hpp"
#include "system/host.hpp"

namespace platform {

// A key of the page the game uses: the name the page gives it (KeyboardEvent.key, letters in lower
// case) and the handheld's button it is.
struct PageKey {
    std::string_view name;
    std::uint32_t button;  // a KEY_ bit
};

// Escape is not among them: it stays the browser's (it leaves fullscreen).
inline constexpr std::array<PageKey, 12> page_keys{{
    {"a", KEY_A},
    {"b", KEY_B},
    {"x", KEY_X},
    {"y", KEY_Y},
    {"l", KEY_L},
    {"r", KEY_R},
    {"ArrowUp", KEY_DUP},
    {"ArrowDown", KEY_DDOWN},
    {"ArrowLeft", KEY_DLEFT},
    {"ArrowRight", KEY_DRIGHT},
    {"Enter", KEY_START},
    {"Backspace", KEY_SELECT},
}};

// Where a button event comes from: the on-screen buttons or the gamepads. Its button is an index
// into handheld_buttons() (host/button_names.hpp).
enum class ButtonSource : std::int32_t { on_screen, gamepad };
inline constexpr int button_source_count = 2;

// The key's place in page_keys, or none for a key the game does not use.
std::optional<int> page_key_slot(std::string_view key_name);

// What the page reports between two passes, in the order it happened.
struct PageEvent {
    enum class Kind : std::int32_t {
        key_down,
        key_up,
        pointer_down,
        pointer_move,
        pointer_up,
        release_all,
        button_down,
        button_up
    };
    Kind kind = Kind::release_all;
    std::int32_t first = 0;   // the key's slot, the button, or the pointer's x on the handheld canvas (400 x 480)
    std::int32_t second = 0;  // the pointer's y on the handheld canvas, or the button's ButtonSource
};

// The names the page knows PageEvent's kinds and ButtonSource's values by, in their order: the
// page writes events with the numbers these names have here.
inline constexpr std::array<std::string_view, 8> page_event_kind_names{
    "KEY_DOWN", "KEY_UP", "POINTER_DOWN", "POINTER_MOVE", "POINTER_UP", "RELEASE_ALL", "BUTTON_DOWN", "BUTTON_UP"};
static_assert(page_event_kind_names.size() == static_cast<std::size_t>(PageEvent::Kind::button_up) + 1);
inline constexpr std::array<std::string_view, button_source_count> button_source_names{"ON_SCREEN", "GAMEPAD"};

class PageInput {
public:
    void handle(const PageEvent& event);
    void handle(std::span<const PageEvent> events);
    // Every key and the stylus are up at once (the page lost the focus or was hidden).
    void release_all();
    // What is held now; a press released since the last sample counts this once, then ends.
    InputSample sample();

private:
    void press_stylus(int x, int y);
    void move_stylus(int x, int y);
    void set_key(int slot, bool down);
    void set_button(int button, int source, bool down);

    std::array<HeldControl, page_keys.size()> keys_{};
    std::array<std::array<HeldControl, handheld_button_count>, button_source_count> buttons_{};
    HeldStylus stylus_;
};

}  // namespace platform
