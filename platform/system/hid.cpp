// hidScanInput and its reads: the host's input, sampled once per frame.
#include "system/hid.hpp"

#include "3ds.h"
#include "system/host.hpp"

namespace {

platform::InputSample last_sample;
u32 keys_before_last = 0;

}  // namespace

namespace platform {

void reset_hid()
{
    last_sample = {};
    keys_before_last = 0;
}

}  // namespace platform

extern "C" {

void hidScanInput(void)
{
    keys_before_last = last_sample.keys;
    last_sample = platform::current_host().sample_input();
}

u32 hidKeysHeld(void) { return last_sample.keys; }

u32 hidKeysDown(void) { return last_sample.keys & ~keys_before_last; }

void hidTouchRead(touchPosition* pos)
{
    const bool touching = (last_sample.keys & KEY_TOUCH) != 0;
    pos->px = touching ? last_sample.touch_x : 0;
    pos->py = touching ? last_sample.touch_y : 0;
}

}  // extern "C"
