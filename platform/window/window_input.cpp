// Turning SDL's keyboard, mouse, gamepad and focus events into the buttons and the stylus.
#include "window/window_input.hpp"

#include "3ds.h"

namespace platform {
namespace {

// Entry i goes with Pad::stick[i] both when move_pad_axis() sets the controls and when sample()
// reads them, so the order may change only for both together.
constexpr std::array<std::uint32_t, 4> stick_bits{KEY_CPAD_RIGHT, KEY_CPAD_LEFT, KEY_CPAD_UP, KEY_CPAD_DOWN};
constexpr std::array<std::uint32_t, 2> trigger_bits{KEY_L, KEY_R};

// Presses or releases the control to match `wanted`, leaving it alone when it already does.
void set_level(HeldControl& control, bool wanted)
{
    if (wanted && !control.held()) control.press();
    if (!wanted && control.held()) control.release();
}

// Asks down() before calling sampled(), because a press that came and went since the last sample
// still has to be reported this once. Telling the control first could lose it.
std::uint32_t sampled_bit(HeldControl& control, std::uint32_t bit)
{
    const std::uint32_t held = control.down() ? bit : 0;
    control.sampled();
    return held;
}

}  // namespace

WindowInput::WindowInput(const KeyConfig& keys)
{
    const auto& buttons = handheld_buttons();
    for (int i = 0; i < handheld_button_count; ++i) {
        // Each key gets an entry and a control of its own, even when several keys share a button.
        // sample() ORs them, so with two keys on one button, releasing one leaves the button down
        // until the other is up too.
        for (const SDL_Keycode key : keys.keys[i]) keys_.push_back({key, buttons[i].key, {}});
    }
    for (int i = 0; i < pointer_key_count; ++i) {
        for (const SDL_Keycode key : keys.pointer[i]) pointer_keys_.push_back({key, static_cast<PointerKey>(i)});
    }
}

void WindowInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Both calls are made for the same event, as one key may be bound to a button and to the
        // pointer at once.
        set_key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
        set_pointer_key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
        pointer_.hide();
        if (event.button.button == SDL_BUTTON_LEFT) press_stylus(event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        // The mouse lifts only a stylus it holds itself. One held at the pointer waits for
        // lift_from_pointer().
        if (event.button.button == SDL_BUTTON_LEFT && !stylus_at_pointer_) stylus_.release();
        break;
    case SDL_MOUSEMOTION:
        pointer_.hide();
        move_stylus(event.motion.x, event.motion.y);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        set_pad_button(event.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        move_pad_axis(event.caxis);
        break;
    case SDL_WINDOWEVENT:
        // Once the focus is gone the matching releases may never arrive, and whatever was held
        // would stay down.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
        break;
    default:
        break;
    }
}

std::uint32_t WindowInput::buttons_pressed_by(const SDL_Event& event) const
{
    std::uint32_t buttons = 0;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        for (const auto& binding : keys_) {
            if (binding.key == event.key.keysym.sym) buttons |= binding.button;
        }
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        const auto pad = pads_.find(event.cbutton.which);
        // The range check comes before the cast, so that only real button values are looked up in
        // the mapping.
        if (pad != pads_.end() && event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
            buttons = gamepad_button_key(static_cast<SDL_GameControllerButton>(event.cbutton.button), pad->second.face);
        }
    }
    return buttons;
}

void WindowInput::set_view(const PointerView& view)
{
    view_ = view;
    if (!view_.placement.bottom) {
        // With no bottom screen there is no place to touch. Clearing the flag as well makes a
        // later release of the STYLUS key or stick click find nothing to lift.
        stylus_.let_go();
        stylus_at_pointer_ = false;
    }
}

// An id already known keeps what it holds and changes only its face button mapping; a new id
// starts with everything up and its sticks centred.
void WindowInput::add_pad(SDL_JoystickID pad, FaceButtons face) { pads_[pad].face = face; }

void WindowInput::remove_pad(SDL_JoystickID pad)
{
    const auto found = pads_.find(pad);
    if (found == pads_.end()) return;
    // No button-up will come from a pad that is gone, so its stick click is ended here, before the
    // entry that records it is erased.
    if (found->second.buttons[SDL_CONTROLLER_BUTTON_RIGHTSTICK].held()) lift_from_pointer();
    // The pointer has one stick deflection for all pads. A pad whose right stick was centred
    // leaves it alone, so unplugging it doesn't stop a pointer that another pad is moving.
    if (found->second.right_stick_x != 0 || found->second.right_stick_y != 0) pointer_.set_stick(0, 0);
    pads_.erase(found);
}

void WindowInput::release_all()
{
    for (auto& binding : keys_) binding.control.let_go();
    for (auto& binding : pointer_keys_) binding.held = false;
    // Rebuilding the pad from its face mapping clears its controls and stored axis values
    // together. A stick still pushed counts again only when its next axis event arrives.
    for (auto& [id, pad] : pads_) pad = Pad{pad.face};
    stylus_.let_go();
    stylus_at_pointer_ = false;
    pointer_.set_stick(0, 0);
    pointer_.set_keys(0, 0);
}

InputSample WindowInput::sample()
{
    InputSample sample;
    for (auto& binding : keys_) sample.keys |= sampled_bit(binding.control, binding.button);
    for (auto& [id, pad] : pads_) {
        for (size_t i = 0; i < pad.buttons.size(); ++i) {
            sample.keys |=
                sampled_bit(pad.buttons[i], gamepad_button_key(static_cast<SDL_GameControllerButton>(i), pad.face));
        }
        for (size_t i = 0; i < stick_bits.size(); ++i) sample.keys |= sampled_bit(pad.stick[i], stick_bits[i]);
        for (size_t i = 0; i < trigger_bits.size(); ++i) sample.keys |= sampled_bit(pad.triggers[i], trigger_bits[i]);
    }
    // The order matters: the pointer moves first, then a stylus held at it is taken along, and
    // only then is the stylus written into the sample. Otherwise the touch would trail the pointer
    // by one sample.
    pointer_.step();
    if (stylus_at_pointer_ && stylus_.held()) {
        const TouchPoint point = pointer_.point();
        stylus_.move_to(static_cast<std::uint16_t>(point.x), static_cast<std::uint16_t>(point.y));
    }
    stylus_.sample_into(sample);
    return sample;
}

std::optional<TouchPoint> WindowInput::shown_pointer() const
{
    if (!pointer_.shown() || !view_.placement.bottom) return std::nullopt;
    return pointer_.point();
}

void WindowInput::set_key(SDL_Keycode key, bool down)
{
    // The loop goes on after a match, since the same key may be bound to more than one button.
    for (auto& binding : keys_) {
        if (binding.key != key) continue;
        if (down) {
            binding.control.press();
        } else {
            binding.control.release();
        }
    }
}

void WindowInput::set_pointer_key(SDL_Keycode key, bool down)
{
    // The stylus follows changes of all its keys taken together, compared before and after the
    // event. With two STYLUS keys, the first one down presses, the second changes nothing, and
    // only the last one up lifts. Key repeats change nothing either.
    const bool stylus_was_held = pointer_key_held(pointer_stylus);
    for (auto& binding : pointer_keys_) {
        if (binding.key == key) binding.held = down;
    }
    const auto axis = [this](PointerKey less, PointerKey more) {
        // Opposite keys cancel out: left alone gives 0 - 1 = -1, right alone 1, both 1 - 1 = 0.
        return (pointer_key_held(more) ? 1 : 0) - (pointer_key_held(less) ? 1 : 0);
    };
    pointer_.set_keys(axis(pointer_left, pointer_right), axis(pointer_up, pointer_down));
    const bool stylus_held = pointer_key_held(pointer_stylus);
    if (stylus_held && !stylus_was_held) press_at_pointer();
    if (!stylus_held && stylus_was_held) lift_from_pointer();
}

bool WindowInput::pointer_key_held(PointerKey what) const
{
    for (const auto& binding : pointer_keys_) {
        if (binding.what == what && binding.held) return true;
    }
    return false;
}

void WindowInput::press_at_pointer()
{
    pointer_.wake();
    if (stylus_.held() || !view_.placement.bottom) return;  // the mouse has it already
    stylus_.press();
    // From here on sample() moves the stylus along with the pointer, and mouse motion and the left
    // button's release leave it alone.
    stylus_at_pointer_ = true;
    const TouchPoint point = pointer_.point();
    stylus_.move_to(static_cast<std::uint16_t>(point.x), static_cast<std::uint16_t>(point.y));
}

void WindowInput::lift_from_pointer()
{
    // If the mouse took the stylus over in the meantime, press_stylus() has cleared the flag, and
    // releasing the key or stick click must not lift it.
    if (!stylus_at_pointer_) return;
    stylus_at_pointer_ = false;
    stylus_.release();
}

TouchPoint WindowInput::in_pixels(int x, int y) const
{
    return window_units_to_pixels({x, y}, view_.window_units, view_.output_pixels);
}

void WindowInput::press_stylus(int x, int y)
{
    const TouchPoint pixel = in_pixels(x, y);
    // A touch has to begin on the bottom screen. Only the drag that follows may leave it, as
    // move_stylus() clamps the point instead of refusing it.
    if (!touch_at(view_.placement, pixel.x, pixel.y)) return;
    stylus_at_pointer_ = false;  // the mouse takes the stylus over
    stylus_.press();
    // Comes last because move_stylus() does nothing until the stylus is held and no longer belongs
    // to the pointer.
    move_stylus(x, y);
}

void WindowInput::move_stylus(int x, int y)
{
    if (!stylus_.held() || stylus_at_pointer_) return;
    const TouchPoint pixel = in_pixels(x, y);
    const auto point = clamped_touch(view_.placement, pixel.x, pixel.y);
    if (!point) return;
    stylus_.move_to(static_cast<std::uint16_t>(point->x), static_cast<std::uint16_t>(point->y));
}

void WindowInput::set_pad_button(const SDL_ControllerButtonEvent& event)
{
    const auto pad = pads_.find(event.which);
    if (pad == pads_.end() || event.button >= SDL_CONTROLLER_BUTTON_MAX) return;
    HeldControl& control = pad->second.buttons[event.button];
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    // Compares with the control's state before it is updated below, so a repeated down or up
    // doesn't press or lift the stylus again. This has to stay ahead of press() and release().
    if (event.button == SDL_CONTROLLER_BUTTON_RIGHTSTICK && down != control.held()) {
        if (down) {
            press_at_pointer();
        } else {
            lift_from_pointer();
        }
    }
    if (down) {
        control.press();
    } else {
        control.release();
    }
}

void WindowInput::move_pad_axis(const SDL_ControllerAxisEvent& event)
{
    const auto found = pads_.find(event.which);
    if (found == pads_.end()) return;
    Pad& pad = found->second;
    const auto axis = static_cast<SDL_GameControllerAxis>(event.axis);
    if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) {
        (axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.stick_x : pad.stick_y) = event.value;
        // An event carries one axis only, so the other's last value is kept in the pad. With the
        // stick held right and then pushed up, the second event brings just Y, and the stored X
        // still counts towards the direction.
        const std::uint32_t held = stick_keys(pad.stick_x, pad.stick_y);
        for (size_t i = 0; i < stick_bits.size(); ++i) set_level(pad.stick[i], (held & stick_bits[i]) != 0);
    } else if (axis == SDL_CONTROLLER_AXIS_RIGHTX || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        (axis == SDL_CONTROLLER_AXIS_RIGHTX ? pad.right_stick_x : pad.right_stick_y) = event.value;
        pointer_.set_stick(pad.right_stick_x, pad.right_stick_y);
    } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // The side indexes Pad::triggers in the order of trigger_bits: 0 is KEY_L, 1 is KEY_R.
        const size_t side = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
        set_level(pad.triggers[side], trigger_key(axis, event.value) != 0);
    }
}

}  // namespace platform
