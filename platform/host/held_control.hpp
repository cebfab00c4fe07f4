// One key, pad button or the stylus: down from its press until its release, and until a sample
// has seen it, so a press quicker than a frame is not lost.
#pragma once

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

}  // namespace platform
