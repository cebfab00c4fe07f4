// The page's keyboard and pointer standing in for the buttons and the stylus, with the desktop's
// rules: the A B X Y L R keys are those buttons, the arrow keys the D-pad, Enter START, Backspace
// or Escape SELECT; the mouse, a pen or a finger pressed on the bottom screen is the stylus, held
// at the nearest edge when dragged off it and lifted wherever it is released; a press elsewhere is
// no touch. A press stays held until a sample has seen it, so a tap quicker than a pass counts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "host/held_control.hpp"
#include "system/host.hpp"

namespace platform {

// The names the page gives its keys: KeyboardEvent.key, letters in lower case.
inline constexpr std::array<std::string_view, 13> page_key_names{
    "a", "b", "x", "y", "l", "r", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Enter", "Backspace", "Escape",
};

// The key's place in page_key_names, or none for a key the game does not use.
std::optional<int> page_key_slot(std::string_view key_name);

// What the page reports between two passes, in the order it happened.
struct PageEvent {
    enum class Kind : std::int32_t { key_down, key_up, pointer_down, pointer_move, pointer_up, release_all };
    Kind kind = Kind::release_all;
    std::int32_t first = 0;   // the key's slot, or the pointer's x on the handheld canvas (400 x 480)
    std::int32_t second = 0;  // the pointer's y on the handheld canvas
};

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

    std::array<HeldControl, page_key_names.size()> keys_{};
    HeldStylus stylus_;
};

}  // namespace platform
