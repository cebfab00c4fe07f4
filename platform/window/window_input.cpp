// Turning SDL's keyboard, mouse, gamepad and focus events into the buttons and the stylus.
#include "window/window_input.hpp"

#include "3ds.h"

namespace platform {
namespace {

constexpr std::array<std::uint32_t, 4> stick_bits{KEY_CPAD_RIGHT, KEY_CPAD_LEFT, KEY_CPAD_UP, KEY_CPAD_DOWN};
constexpr std::array<std::uint32_t, 2> trigger_bits{KEY_L, KEY_R};

// Presses or releases the control to match `wanted`, leaving it alone when it already does.
void set_level(HeldControl& control, bool wanted)
{
    if (wanted && !control.held()) control.press();
    if (!wanted && control.held()) control.release();
}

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
        for (const SDL_Keycode key : keys.keys[i]) keys_.push_back({key, buttons[i].key, {}});
    }
}

void WindowInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        set_key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) press_stylus(event.button.x, event.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) stylus_.release();
        break;
    case SDL_MOUSEMOTION:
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
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
        break;
    default:
        break;
    }
}

void WindowInput::set_view(const PointerView& view)
{
    view_ = view;
    if (!view_.placement.bottom) stylus_.let_go();
}

void WindowInput::add_pad(SDL_JoystickID pad, FaceButtons face) { pads_[pad].face = face; }

void WindowInput::remove_pad(SDL_JoystickID pad) { pads_.erase(pad); }

void WindowInput::release_all()
{
    for (auto& binding : keys_) binding.control.let_go();
    for (auto& [id, pad] : pads_) pad = Pad{pad.face};
    stylus_.let_go();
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
    stylus_.sample_into(sample);
    return sample;
}

void WindowInput::set_key(SDL_Keycode key, bool down)
{
    for (auto& binding : keys_) {
        if (binding.key != key) continue;
        if (down) {
            binding.control.press();
        } else {
            binding.control.release();
        }
    }
}

TouchPoint WindowInput::in_pixels(int x, int y) const
{
    return window_units_to_pixels({x, y}, view_.window_units, view_.output_pixels);
}

void WindowInput::press_stylus(int x, int y)
{
    const TouchPoint pixel = in_pixels(x, y);
    if (!touch_at(view_.placement, pixel.x, pixel.y)) return;
    stylus_.press();
    move_stylus(x, y);
}

void WindowInput::move_stylus(int x, int y)
{
    if (!stylus_.held()) return;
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
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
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
        const std::uint32_t held = stick_keys(pad.stick_x, pad.stick_y);
        for (size_t i = 0; i < stick_bits.size(); ++i) set_level(pad.stick[i], (held & stick_bits[i]) != 0);
    } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const size_t side = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
        set_level(pad.triggers[side], trigger_key(axis, event.value) != 0);
    }
}

}  // namespace platform
