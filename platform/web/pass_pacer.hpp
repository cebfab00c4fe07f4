// Which of the browser's animation frames start a pass of the game, so that the game runs at its
// own rate (60 passes a second) whatever the display's refresh rate: every frame at 60 Hz, every
// other one at 120 Hz, two in five at 144 Hz. At most one pass per animation frame.
#pragma once

namespace platform {

class PassPacer {
public:
    explicit PassPacer(double passes_per_second = 60.0);

    // Called at each animation frame with its time in milliseconds: whether a pass starts now.
    // A frame up to nearly half a pass early still counts (less than half, so that at 120 Hz the
    // passes keep to every other frame), so the display's jitter loses no pass;
    // more than a pass behind (a busy page), the schedule starts again instead of hurrying.
    bool pass_due(double now_ms);
    // The next frame starts a new schedule (after the tab was hidden).
    void restart() { started_ = false; }

private:
    double interval_ms_;
    double next_due_ms_ = 0.0;
    bool started_ = false;
};

}  // namespace platform
