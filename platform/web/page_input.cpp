// Turning the page's key, button and pointer events into the buttons and the stylus.
#include "web/page_input.hpp"

#include <algorithm>

#include "host/handheld_canvas.hpp"

namespace platform {
namespace {

// Both ranges are half-open: the left and top edges count as on the screen, while x equal to
// bottom_screen_left + bottom_screen_width is already a miss.
bool on_bottom_screen(int x, int y)
{
    return x >= bottom_screen_left && x < bottom_screen_left + bottom_screen_width && y >= bottom_screen_top &&
           y < bottom_screen_top + screen_height;
}

// Turns a canvas coordinate into one relative to the screen, held to 0..size - 1. With first 40
// and size 320, 30 gives 0 and 400 gives 319. Clamping comes before the cast, so a negative offset
// cannot wrap to a large unsigned value.
std::uint16_t clamped(int value, int first, int size)
{
    return static_cast<std::uint16_t>(std::clamp(value - first, 0, size - 1));
}

void set_held(HeldControl& control, bool down)
{
    if (down) {
        control.press();
    } else {
        control.release();
    }
}

}  // namespace

// The match is exact and case-sensitive: "ArrowUp" gives 6, "A" gives none. The slot is also the
// index into keys_, so both arrays share the order of page_keys.
std::optional<int> page_key_slot(std::string_view key_name)
{
    const auto found =
        std::find_if(page_keys.begin(), page_keys.end(), [&](const PageKey& key) { return key.name == key_name; });
    if (found == page_keys.end()) return std::nullopt;
    return static_cast<int>(found - page_keys.begin());
}

void PageInput::handle(const PageEvent& event)
{
    using Kind = PageEvent::Kind;
    switch (event.kind) {
    case Kind::key_down:
    case Kind::key_up:
        set_key(event.first, event.kind == Kind::key_down);
        break;
    case Kind::button_down:
    case Kind::button_up:
        set_button(event.first, event.second, event.kind == Kind::button_down);
        break;
    case Kind::pointer_down:
        press_stylus(event.first, event.second);
        break;
    case Kind::pointer_move:
        move_stylus(event.first, event.second);
        break;
    case Kind::pointer_up:
        stylus_.release();
        break;
    // A kind outside the enum ends here too, so an unknown number from the page lets go of
    // everything.
    case Kind::release_all:
    default:
        release_all();
        break;
    }
}

void PageInput::handle(std::span<const PageEvent> events)
{
    for (const auto& event : events) handle(event);
}

void PageInput::release_all()
{
    for (auto& key : keys_) key.let_go();
    for (auto& source : buttons_) {
        for (auto& button : source) button.let_go();
    }
    stylus_.let_go();
}

InputSample PageInput::sample()
{
    InputSample sample;
    for (size_t i = 0; i < keys_.size(); ++i) {
        // Read before sampled(), which marks the press as seen. The bits are ORed together, so a
        // button held by a key and a gamepad stays set until both have let go.
        if (keys_[i].down()) sample.keys |= page_keys[i].button;
        keys_[i].sampled();
    }
    const auto& names = handheld_buttons();
    for (auto& source : buttons_) {
        for (size_t i = 0; i < source.size(); ++i) {
            if (source[i].down()) sample.keys |= names[i].key;
            source[i].sampled();
        }
    }
    stylus_.sample_into(sample);
    return sample;
}

void PageInput::press_stylus(int x, int y)
{
    // A press that misses leaves the stylus untouched; one that hits also sets the position,
    // without waiting for a pointer_move.
    if (!on_bottom_screen(x, y)) return;
    stylus_.press();
    move_stylus(x, y);
}

void PageInput::move_stylus(int x, int y)
{
    stylus_.move_to(clamped(x, bottom_screen_left, bottom_screen_width), clamped(y, bottom_screen_top, screen_height));
}

void PageInput::set_key(int slot, bool down)
{
    if (slot < 0 || slot >= static_cast<int>(keys_.size())) return;
    set_held(keys_[slot], down);
}

void PageInput::set_button(int button, int source, bool down)
{
    // The event carries the button first and its source second, but buttons_ is indexed by source,
    // then button; both are checked before either is used.
    if (source < 0 || source >= button_source_count || button < 0 || button >= handheld_button_count) return;
    set_held(buttons_[source][button], down);
}

}  // namespace platform
