// The frame schedule: pass n starts at schedule start + n / fps seconds.
#include "window/core/frame_pacer.hpp"

namespace platform {

// Spaces passes evenly along a tick counter. Each paced call to ticks_to_wait moves on one pass,
// so call it once per pass.
FramePacer::FramePacer(std::uint64_t ticks_per_second, int fps) : ticks_per_second_(ticks_per_second), fps_(fps) {}

std::uint64_t FramePacer::pass_start(std::uint64_t pass_index) const
{
    // Multiplying before dividing keeps rounding from piling up: at 1000 ticks and 60 fps, pass 3
    // starts at 50, not 48.
    const auto offset = static_cast<unsigned __int128>(pass_index) * ticks_per_second_ / fps_;
    return schedule_start_ + static_cast<std::uint64_t>(offset);
}

std::uint64_t FramePacer::ticks_to_wait(std::uint64_t now)
{
    // Returning here also keeps the divisions below from a zero fps.
    if (fps_ <= 0) return 0;
    if (!started_) {
        started_ = true;
        schedule_start_ = now;
        passes_since_start_ = 0;
        return 0;
    }
    ++passes_since_start_;
    const std::uint64_t start = pass_start(passes_since_start_);
    if (now < start) return start - now;
    const bool more_than_a_frame_late = now - start > ticks_per_second_ / fps_;
    if (more_than_a_frame_late) {
        schedule_start_ = now;
        passes_since_start_ = 0;
    }
    return 0;
}

}  // namespace platform
