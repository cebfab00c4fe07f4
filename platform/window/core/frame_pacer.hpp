// Keeps the window's passes to a steady rate: each pass has its start time on a fixed schedule,
// so a slow pass does not push the later ones back.
#pragma once

#include <cstdint>

namespace platform {

class FramePacer {
public:
    // `fps` 0 means unpaced. Times are in ticks of a counter with `ticks_per_second`.
    FramePacer(std::uint64_t ticks_per_second, int fps);

    // The ticks to wait from `now` before the next pass starts. The first pass starts at once;
    // a pass more than one frame late starts a new schedule from `now` instead of hurrying.
    std::uint64_t ticks_to_wait(std::uint64_t now);
    // The next pass starts a new schedule (after the application was suspended).
    void restart() { started_ = false; }

private:
    std::uint64_t pass_start(std::uint64_t pass_index) const;

    std::uint64_t ticks_per_second_;
    int fps_;
    bool started_ = false;
    std::uint64_t schedule_start_ = 0;
    std::uint64_t passes_since_start_ = 0;
};

}  // namespace platform
