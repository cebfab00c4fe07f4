// The handheld's picture scaled into the window's pixels on the processor, any block of the
// window at a time, each pixel the same whichever block it is computed in: crisp steps copy the
// nearest pixel; sharp filling is the picture made a whole factor larger with nearest pixels and
// then shrunk to the window with linear filtering, computed in one step (each window pixel from
// the at most four picture pixels under its two taps); smooth filling filters linearly at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/handheld_canvas.hpp"
#include "render/canvas.hpp"
#include "window/core/screen_layout.hpp"

namespace platform {

// Window pixels as 32-bit words 0x00RRGGBB (SDL's RGB888), rows `pitch` words apart, of a
// window `width` x `height`; `pixels` is window pixel (left, top), the first of those at hand.
struct WindowPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int left = 0;
    int top = 0;

    std::uint32_t* at(int x, int y) const { return pixels + static_cast<std::ptrdiff_t>(y - top) * pitch + (x - left); }
};

// Where a window pixel takes its colour from along one axis: two picture pixels, the second
// weighing `weight` / 256.
struct ScaleTap {
    int first = 0;
    int second = 0;
    int weight = 0;

    friend bool operator==(const ScaleTap&, const ScaleTap&) = default;
};

// The taps of `target` window pixels showing `size` picture pixels in that mode.
std::vector<ScaleTap> scale_taps(int size, int target, ScaleMode mode);

class PictureScaler {
public:
    // The screens' places in the window and the mode they are scaled by.
    void set_view(const ScreenPlacement& placement, ScaleMode mode);
    // Writes the window pixels of `rect` that show a screen, from the 400 x 480 handheld canvas.
    void scale(const Canvas& handheld, const PixelRect& rect, const WindowPixels& window);
    // Fills everything the screens do not cover with black (the whole window must be at hand).
    void clear_bars(const WindowPixels& window) const;
    // The window rectangles whose pixels depend on the canvas block (one for each screen it
    // touches); none for a block no screen shows.
    std::vector<PixelRect> affected(const CanvasArea& block) const;

private:
    struct ScreenMap {
        PixelRect window;      // where the screen is shown
        CanvasArea on_canvas;  // the screen's pixels on the handheld canvas
        std::vector<ScaleTap> columns;
        std::vector<ScaleTap> rows;
    };

    // A picture row scaled across the columns of the block being scaled.
    struct Across {
        int row = -1;
        std::vector<std::uint32_t> pixels;
    };

    void scale_screen(const Canvas& handheld, const ScreenMap& screen, const PixelRect& rect,
                      const WindowPixels& window);

    std::vector<ScreenMap> screens_;
    std::array<Across, 2> across_;
};

// The part of `a` inside `b`; none when they do not meet.
std::optional<PixelRect> intersection(const PixelRect& a, const PixelRect& b);

}  // namespace platform
