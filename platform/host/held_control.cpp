// A control's press, release and the release held back until a sample has seen the press.
#include "host/held_control.hpp"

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

}  // namespace platform
