// A control's press, release and the release held back until a sample has seen the press.
#include "host/held_control.hpp"

#include "3ds.h"

namespace platform {

void HeldControl::press()
{
    down_ = true;
    seen_ = false;
    release_pending_ = false;
}

void HeldControl::release()
{
    if (seen_) {
        down_ = false;
    } else {
        release_pending_ = true;
    }
}

void HeldControl::let_go()
{
    down_ = false;
    release_pending_ = false;
}

void HeldControl::sampled()
{
    seen_ = true;
    if (release_pending_) let_go();
}

void HeldStylus::move_to(std::uint16_t x, std::uint16_t y)
{
    if (!held()) return;
    x_ = x;
    y_ = y;
}

void HeldStylus::sample_into(InputSample& sample)
{
    if (down()) {
        sample.keys |= KEY_TOUCH;
        sample.touch_x = x_;
        sample.touch_y = y_;
    }
    sampled();
}

}  // namespace platform
