// A block of pixels on a canvas, as drawing, clipping and change tracking name it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// Columns [x0, x1) of rows [y0, y1).
struct CanvasArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long size() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool meets(const CanvasArea& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    friend bool operator==(const CanvasArea&, const CanvasArea&) = default;
};

// The pixels in both blocks (empty when they do not meet).
inline CanvasArea overlap(const CanvasArea& a, const CanvasArea& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The smallest block holding both (an empty one adds nothing).
inline CanvasArea joined(const CanvasArea& a, const CanvasArea& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The part of the w x h block at (x, y) inside `bounds`: empty when w or h is not above 0.
// 64-bit ends: x + w must not overflow for any pair of ints.
[[gnu::always_inline]] inline CanvasArea block_within(int x, int y, int w, int h, const CanvasArea& bounds)
{
    if (w <= 0 || h <= 0) return {};
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + w, bounds.x1);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, bounds.y1);
    return {std::max(x, bounds.x0), std::max(y, bounds.y0), static_cast<int>(std::max<std::int64_t>(right, bounds.x0)),
            static_cast<int>(std::max<std::int64_t>(bottom, bounds.y0))};
}

}  // namespace platform
