// The handheld canvas (400 x 480: the top screen above, the bottom screen centred below it, black
// beside it) as the page's ImageData takes it: bytes R, G, B, A, rows from the top.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/handheld_canvas.hpp"

namespace platform {

class PageFrame {
public:
    PageFrame();
    // Composes the screens and converts what differs from the frame shown before; the block that
    // changed, or none when the frame is the same.
    std::optional<CanvasArea> compose(const Canvas& top, const Canvas& bottom);
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(words_.data()); }
    // The composed frame as colour words.
    const Canvas& canvas() const { return canvas_.canvas(); }
    static constexpr int width = handheld_width;
    static constexpr int height = handheld_height;

private:
    HandheldCanvas canvas_;
    std::vector<std::uint32_t> words_;  // each one the bytes R, G, B, A of a pixel, in memory order
};

}  // namespace platform
