// The picture of the whole handheld: the top screen above, the bottom screen centred below it.
#pragma once

#include <cstdint>
#include <vector>

#include "render/canvas.hpp"
#include "render/screens.hpp"

namespace platform {

inline constexpr int handheld_width = 400;
inline constexpr int handheld_height = 480;
inline constexpr int bottom_screen_left = 40;   // x of the bottom screen on the handheld canvas
inline constexpr int bottom_screen_top = 240;   // y of the bottom screen on the handheld canvas
inline constexpr std::uint32_t handheld_black = 0x000000FF;

// A 400 x 480 canvas with its own pixels, made once and redrawn each frame.
class HandheldCanvas {
public:
    HandheldCanvas();
    // Copies top to (0, 0) and bottom to (40, 240); the strips beside the bottom screen are black.
    void compose(const Canvas& top, const Canvas& bottom);
    const Canvas& canvas() const { return canvas_; }

private:
    std::vector<std::uint32_t> pixels_;
    Canvas canvas_;
};

}  // namespace platform
