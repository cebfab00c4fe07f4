// The gamepad table: SDL's buttons by position or label, the stick's dead zone, the triggers.
#include "window/gamepad_mapping.hpp"

#include "3ds.h"

namespace platform {
namespace {

// SDL names these buttons after a pad with A south, B east, X west and Y north, while the handheld
// has B south, A east, Y west and X north. By position the pairs A/B and X/Y are therefore
// swapped; by label the names pass straight through.
std::uint32_t face_key(SDL_GameControllerButton button, FaceButtons face)
{
    const bool by_label = face == FaceButtons::by_label;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return by_label ? KEY_A : KEY_B;  // labelled A (east) / south
    case SDL_CONTROLLER_BUTTON_B:
        return by_label ? KEY_B : KEY_A;  // labelled B (south) / east
    case SDL_CONTROLLER_BUTTON_X:
        return by_label ? KEY_X : KEY_Y;  // labelled X (north) / west
    case SDL_CONTROLLER_BUTTON_Y:
        return by_label ? KEY_Y : KEY_X;  // labelled Y (west) / north
    default:
        return 0;
    }
}

}  // namespace

FaceButtons face_buttons_of(SDL_GameControllerType type, bool label_hint_on)
{
    switch (type) {
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        // With the hint on, SDL reports these pads by their printed labels, so swapping again
        // would put A and B in the wrong places. With it off, SDL reports them by position like
        // other pads.
        return label_hint_on ? FaceButtons::by_label : FaceButtons::by_position;
    default:
        return FaceButtons::by_position;
    }
}

// Only the four face buttons depend on `face`. A result of 0 is an empty key mask, so a button
// without a role can be combined with others harmlessly.
std::uint32_t gamepad_button_key(SDL_GameControllerButton button, FaceButtons face)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
        return face_key(button, face);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return KEY_L;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return KEY_R;
    case SDL_CONTROLLER_BUTTON_BACK:
        return KEY_SELECT;
    case SDL_CONTROLLER_BUTTON_START:
        return KEY_START;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KEY_DUP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KEY_DDOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KEY_DLEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KEY_DRIGHT;
    default:
        return 0;
    }
}

// The axes are tested separately, so a diagonal sets two keys: with a dead zone of 8000, x -9000
// and y 9000 give left and down. A value exactly at the dead zone sets nothing. SDL's y grows
// downwards, hence negative is up.
std::uint32_t stick_keys(int x, int y)
{
    std::uint32_t keys = 0;
    if (x < -stick_dead_zone) keys |= KEY_CPAD_LEFT;
    if (x > stick_dead_zone) keys |= KEY_CPAD_RIGHT;
    if (y < -stick_dead_zone) keys |= KEY_CPAD_UP;
    if (y > stick_dead_zone) keys |= KEY_CPAD_DOWN;
    return keys;
}

// Gives the same keys as the shoulder buttons, so the result alone does not tell a trigger from a
// shoulder. A value equal to the threshold is not yet a press, and the stick axes give 0 however
// far they are pushed.
std::uint32_t trigger_key(SDL_GameControllerAxis axis, int value)
{
    if (value <= trigger_threshold) return 0;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return KEY_L;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return KEY_R;
    return 0;
}

}  // namespace platform
