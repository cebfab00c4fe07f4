// One key, pad button or the stylus: down from its press until its release, and until a sample
// has seen it, so a press quicker than a frame is not lost.
#pragma once

#include <cstdint>

#include "system/host.hpp"

namespace platform {

class HeldControl {
public:
    void press();
    // Up now, or after the next sample when no sample has seen the press yet.
    void release();
    // Up at once, seen or not (focus lost, pad pulled out).
    void let_go();
    // Counts in the next sample.
    bool down() const { return down_; }
    // Down and not yet released.
    bool held() const { return down_ && !release_pending_; }
    // Called after each sample.
    void sampled();

private:
    bool down_ = false;
    bool seen_ = true;
    bool release_pending_ = false;
};

// The stylus: held like a control, with the bottom-screen point it was last held at.
class HeldStylus : public HeldControl {
public:
    // Moves the point while the stylus is held; does nothing while it is up.
    void move_to(std::uint16_t x, std::uint16_t y);
    // While down, KEY_TOUCH and the point go into the sample; then the sample counts as seen.
    void sample_into(InputSample& sample);

private:
    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
};

}  // namespace platform
