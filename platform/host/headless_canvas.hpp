// The headless host's picture of the handheld: laid out as HandheldCanvas lays it out, but each
// compose copies only what can have changed on the screens since the last one.
#pragma once

#include <cstdint>
#include <vector>

#include "host/handheld_canvas.hpp"
#include "render/canvas.hpp"

namespace platform {

class HeadlessCanvas {
public:
    HeadlessCanvas();
    // Copies top to (0, 0) and bottom to (40, 240); the strips beside the bottom screen are black.
    // A screen image that says what was drawn on it (Canvas::drawn, as the renderer's stored
    // images do) is copied only where it or the image copied before it was drawn on.
    void compose(const Canvas& top, const Canvas& bottom);
    const Canvas& canvas() const { return canvas_; }

private:
    // What the canvas shows of one screen: the drawn area of the image last copied there, when
    // known, so that everywhere else it shows that area's fill colour.
    struct ShownScreen {
        int left, top, width, height;
        DrawnArea drawn;
        bool drawn_known = false;
    };

    void copy_screen(const Canvas& screen, ShownScreen& shown);
    void copy_changes(const Canvas& screen, const ShownScreen& shown);
    void copy_whole(const Canvas& screen, const ShownScreen& shown);

    std::vector<std::uint32_t> pixels_;
    Canvas canvas_;
    ShownScreen top_;
    ShownScreen bottom_;
};

}  // namespace platform
