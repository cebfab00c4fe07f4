// Moving the stylus pointer: the push, its growing speed, the screen's edges, hiding.
#include "window/stylus_pointer.hpp"

#include <algorithm>
#include <cmath>

#include "render/screens.hpp"
#include "window/gamepad_mapping.hpp"

namespace platform {
namespace {

// How far past the dead zone the stick is, -1..1.
double push_of(int axis)
{
    const int size = std::abs(axis);
    if (size <= stick_dead_zone) return 0;
    // Counted from the dead zone's edge, so the push grows from 0 without a jump. The limit is for
    // -32768, whose size is one more than the 32767 divided by.
    const double push = std::min(1.0, static_cast<double>(size - stick_dead_zone) / (32767 - stick_dead_zone));
    return axis < 0 ? -push : push;
}

int sign(double value) { return (value > 0) - (value < 0); }

}  // namespace

void StylusPointer::set_stick(int x, int y)
{
    stick_x_ = push_of(x);
    stick_y_ = push_of(y);
}

void StylusPointer::set_keys(int x, int y)
{
    key_x_ = x;
    key_y_ = y;
}

void StylusPointer::step()
{
    // Chosen for each axis alone: a key held sideways leaves the stick its push up or down.
    const double push_x = key_x_ != 0 ? key_x_ : stick_x_;
    const double push_y = key_y_ != 0 ? key_y_ : stick_y_;
    if (push_x == 0 && push_y == 0) {
        pushed_passes_ = 0;
        // Held at the limit, so a pointer left alone for hours does not count on without end.
        idle_passes_ = std::min(idle_passes_ + 1, hide_after_passes);
        return;
    }
    // One number for each of the eight ways: right and down is 3 + 1 = 4, right and up 3 - 1 = 2,
    // left alone -3. Only the signs count, so a stick pushed harder the same way keeps its speed.
    const int direction = sign(push_x) * 3 + sign(push_y);
    if (direction != direction_) pushed_passes_ = 0;  // a new way: slow again, for aiming
    direction_ = direction;
    // The first pass moves at 1.0; after 28 passes the way 1.0 + 0.25 * 28 = 8.0 reaches the top
    // speed.
    const double speed = std::min(top_speed, first_speed + speed_growth * pushed_passes_);
    // The place keeps its fractions, so a light push that moves less than a pixel a pass still
    // adds up.
    x_ = std::clamp(x_ + push_x * speed, 0.0, static_cast<double>(bottom_screen_width - 1));
    y_ = std::clamp(y_ + push_y * speed, 0.0, static_cast<double>(screen_height - 1));
    ++pushed_passes_;
    wake();
}

void StylusPointer::wake()
{
    idle_passes_ = 0;
    hidden_by_mouse_ = false;
}

TouchPoint StylusPointer::point() const { return {static_cast<int>(std::floor(x_)), static_cast<int>(std::floor(y_))}; }

}  // namespace platform
