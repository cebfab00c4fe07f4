// The stylus pointer, for players without a mouse: a point on the bottom screen that a pad's right
// stick or the pointer keys move, faster the longer they push, and that hides when left alone.
#pragma once

#include "window/core/screen_layout.hpp"

namespace platform {

class StylusPointer {
public:
    // Pixels per pass at a full push, from the first pass on and at most; the speed grows by
    // speed_growth each pass the push lasts.
    static constexpr double first_speed = 1.0;
    static constexpr double top_speed = 8.0;
    static constexpr double speed_growth = 0.25;
    // Passes without use before it hides (three seconds at 60 passes a second).
    static constexpr int hide_after_passes = 180;

    // The right stick as SDL gives it (-32768..32767, y down); inside the dead zone no push.
    void set_stick(int x, int y);
    // The pointer keys: each of x and y -1, 0 or 1. Keys push fully and win over the stick.
    void set_keys(int x, int y);
    // One pass: moves by the push (held at the screen's edges), or counts towards hiding. A push in
    // another direction starts slow again.
    void step();
    // Used (the stylus pressed at it): shown again.
    void wake();
    // The mouse took over: hidden until the pointer is used again.
    void hide() { hidden_by_mouse_ = true; }
    bool shown() const { return !hidden_by_mouse_ && idle_passes_ < hide_after_passes; }
    // The bottom-screen pixel it points at.
    TouchPoint point() const;

private:
    double x_ = 160;
    double y_ = 120;
    double stick_x_ = 0;  // the push, -1..1
    double stick_y_ = 0;
    int key_x_ = 0;
    int key_y_ = 0;
    int pushed_passes_ = 0;  // in the same direction
    int direction_ = 0;
    int idle_passes_ = hide_after_passes;  // hidden until first used
    bool hidden_by_mouse_ = false;
};

}  // namespace platform
