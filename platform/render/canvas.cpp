// Blending and clipping on any Canvas: filled rectangles, whole-canvas clears, glyph coverage.
#include "render/canvas.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// A colour word seen as two 16-bit lanes: red and blue (shifted down by 8), green and alpha.
constexpr std::uint32_t lane_mask = 0x00FF00FFu;

// v / 255 rounded to nearest, exact for v in 0 .. 255 x 255.
constexpr std::uint32_t divide_by_255(std::uint32_t v) {
    const std::uint32_t biased = v + 128u;
    return (biased + (biased >> 8)) >> 8;
}

// divide_by_255 on both lanes at once; each lane holds at most 255 x 255, so none carries over.
[[gnu::always_inline]] inline std::uint32_t divide_lanes_by_255(std::uint32_t lanes) {
    const std::uint32_t biased = lanes + 0x00800080u;
    return ((biased + ((biased >> 8) & lane_mask)) >> 8) & lane_mask;
}

// The source colour's lanes multiplied by the opacity. The alpha lane's source value is 255, so
// the stored alpha becomes alpha + canvas alpha x (1 - alpha) and opaque canvases stay opaque.
struct WeightedSource {
    std::uint32_t red_blue;
    std::uint32_t green_alpha;
};

[[gnu::always_inline]] inline WeightedSource weigh_source(std::uint32_t colour, std::uint32_t opacity) {
    return {((colour >> 8) & lane_mask) * opacity, ((colour & 0x00FF0000u) | 0xFFu) * opacity};
}

// source x opacity + pixel x (1 - opacity), per channel, rounded.
[[gnu::always_inline]] inline std::uint32_t blend_pixel(std::uint32_t pixel, WeightedSource source,
                                                         std::uint32_t inverse_opacity) {
    const std::uint32_t red_blue =
        divide_lanes_by_255(source.red_blue + ((pixel >> 8) & lane_mask) * inverse_opacity);
    const std::uint32_t green_alpha =
        divide_lanes_by_255(source.green_alpha + (pixel & lane_mask) * inverse_opacity);
    return (red_blue << 8) | green_alpha;
}

// The part of a w x h block at (x, y) that lies on the canvas, as [x0, x1) x [y0, y1).
struct ClippedArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

ClippedArea clip_to_canvas(const Canvas& canvas, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    // 64-bit ends: x + w must not overflow for any pair of ints.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + w, canvas.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, canvas.height);
    return {std::max(x, 0), std::max(y, 0), static_cast<int>(std::max<std::int64_t>(right, 0)),
            static_cast<int>(std::max<std::int64_t>(bottom, 0))};
}

std::uint32_t* row_start(Canvas& canvas, int y) {
    return canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.width;
}

}  // namespace

void fill_rect(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour) {
    const std::uint32_t alpha = colour & 0xFFu;
    if (alpha == 0) return;
    const ClippedArea area = clip_to_canvas(canvas, x, y, w, h);
    if (area.empty()) return;
    if (alpha == 0xFFu) {
        for (int row = area.y0; row < area.y1; ++row) {
            std::uint32_t* pixels = row_start(canvas, row);
            std::fill(pixels + area.x0, pixels + area.x1, colour);
        }
        return;
    }
    const WeightedSource source = weigh_source(colour, alpha);
    const std::uint32_t inverse_alpha = 0xFFu - alpha;
    for (int row = area.y0; row < area.y1; ++row) {
        std::uint32_t* pixels = row_start(canvas, row);
        for (int column = area.x0; column < area.x1; ++column)
            pixels[column] = blend_pixel(pixels[column], source, inverse_alpha);
    }
}

void clear(Canvas& canvas, std::uint32_t colour) {
    if (canvas.pixels == nullptr || canvas.width <= 0 || canvas.height <= 0) return;
    std::fill_n(canvas.pixels, static_cast<std::size_t>(canvas.width) * canvas.height, colour);
}

void blend_coverage(Canvas& canvas, int x, int y, const CoverageMask& mask, std::uint32_t colour) {
    const std::uint32_t alpha = colour & 0xFFu;
    if (alpha == 0 || mask.values == nullptr) return;
    const ClippedArea area = clip_to_canvas(canvas, x, y, mask.width, mask.height);
    if (area.empty()) return;
    for (int row = area.y0; row < area.y1; ++row) {
        std::uint32_t* pixels = row_start(canvas, row);
        const std::uint8_t* coverage =
            mask.values + (std::ptrdiff_t{row} - y) * mask.width + (std::ptrdiff_t{area.x0} - x);
        for (int column = area.x0; column < area.x1; ++column, ++coverage) {
            if (*coverage == 0) continue;
            const std::uint32_t opacity = divide_by_255(alpha * *coverage);
            pixels[column] = blend_pixel(pixels[column], weigh_source(colour, opacity), 0xFFu - opacity);
        }
    }
}

}  // namespace platform
