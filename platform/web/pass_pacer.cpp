// The pass schedule on the animation frames' clock: pass n is due n intervals after the first.
#include "web/pass_pacer.hpp"

namespace platform {

PassPacer::PassPacer(double passes_per_second) : interval_ms_(1000.0 / passes_per_second) {}

bool PassPacer::pass_due(double now_ms)
{
    if (!started_) {
        started_ = true;
        next_due_ms_ = now_ms + interval_ms_;
        return true;
    }
    const double early_allowance = interval_ms_ * 0.45;
    if (now_ms + early_allowance < next_due_ms_) return false;
    next_due_ms_ += interval_ms_;
    if (now_ms >= next_due_ms_) next_due_ms_ = now_ms + interval_ms_;
    return true;
}

}  // namespace platform
