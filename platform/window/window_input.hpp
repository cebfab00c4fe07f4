// The keyboard, the mouse and gamepads standing in for the buttons and the stylus.
//   Keys: as keys.ini sets them (key_config.hpp). Gamepads: as gamepad_mapping.hpp maps them.
//   Left mouse button on the bottom screen: the stylus (points in bottom-screen pixels, in any
//   layout and at any scale); dragged off the screen it stays at the nearest edge.
//   The stylus pointer (stylus_pointer.hpp): a pad's right stick or the pointer keys move it, the
//   right stick's click or the STYLUS keys hold the stylus at it; the mouse hides it.
// A press stays held until a sample has seen it, so a click quicker than a frame is not lost.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/held_control.hpp"
#include "system/host.hpp"
#include "window/core/screen_layout.hpp"
#include "window/gamepad_mapping.hpp"
#include "window/key_config.hpp"
#include "window/stylus_pointer.hpp"

namespace platform {

// Where the screens are in the window, and the window's size in the units mouse events come in
// and in the renderer's pixels (they differ on high-density displays).
struct PointerView {
    ScreenPlacement placement = place_screens({}, {400, 480});
    PixelSize window_units{400, 480};
    PixelSize output_pixels{400, 480};
};

class WindowInput {
public:
    explicit WindowInput(const KeyConfig& keys = default_key_config());

    // Keyboard, mouse, gamepad button and axis, and focus events.
    void handle(const SDL_Event& event);
    // The buttons (KEY_ bits) that `event` would press: a key going down (not a repeat) or a
    // known pad's button; 0 for every other event. Changes nothing.
    std::uint32_t buttons_pressed_by(const SDL_Event& event) const;
    // The window was resized or the layout changed. A stylus held while the bottom screen goes
    // out of sight lifts.
    void set_view(const PointerView& view);
    // A pad plugged in (by its instance id); its button and axis events count from now on.
    void add_pad(SDL_JoystickID pad, FaceButtons face);
    // A pad pulled out: whatever it held comes up at once.
    void remove_pad(SDL_JoystickID pad);
    // Every key, pad button and the stylus are up at once (focus lost, window minimised, paused).
    void release_all();
    // What is held now; a press released since the last sample counts this once, then ends.
    // Each sample is a pass for the stylus pointer: it moves then.
    InputSample sample();
    // The stylus pointer's point while it is shown and the bottom screen is in sight.
    std::optional<TouchPoint> shown_pointer() const;
    // Where the stylus pointer is, shown or not.
    TouchPoint pointer_point() const { return pointer_.point(); }

private:
    struct KeyBinding {
        SDL_Keycode key;
        std::uint32_t button;
        HeldControl control;
    };
    struct PointerBinding {
        SDL_Keycode key;
        PointerKey what;
        bool held = false;
    };
    struct Pad {
        FaceButtons face = FaceButtons::by_position;
        std::array<HeldControl, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        std::array<HeldControl, 4> stick{};     // by stick_bits entry
        std::array<HeldControl, 2> triggers{};  // left, right
        int stick_x = 0;
        int stick_y = 0;
        int right_stick_x = 0;
        int right_stick_y = 0;
    };

    void set_key(SDL_Keycode key, bool down);
    void set_pointer_key(SDL_Keycode key, bool down);
    bool pointer_key_held(PointerKey what) const;
    // The stylus down at the pointer (a pad's right stick click, a STYLUS key), or up again.
    void press_at_pointer();
    void lift_from_pointer();
    void press_stylus(int x, int y);
    void move_stylus(int x, int y);
    TouchPoint in_pixels(int x, int y) const;
    void set_pad_button(const SDL_ControllerButtonEvent& event);
    void move_pad_axis(const SDL_ControllerAxisEvent& event);

    std::vector<KeyBinding> keys_;
    std::vector<PointerBinding> pointer_keys_;
    std::map<SDL_JoystickID, Pad> pads_;
    PointerView view_;
    HeldStylus stylus_;
    StylusPointer pointer_;
    bool stylus_at_pointer_ = false;  // the stylus is held by the pointer, not the mouse
};

}  // namespace platform
