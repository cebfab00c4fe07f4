// A block of pixels the renderer draws into: the two screens, and any image a tool paints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/canvas_area.hpp"
#include "render/drawn_area.hpp"

namespace platform {

// One pixel is a colour word 0xRRGGBBAA, the format the game draws with.
// Screens are opaque: whatever is drawn on them keeps alpha 255.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;  // rows are `width` pixels apart
    // When set, the functions below keep it up to date, and clear() refills only what was drawn.
    // A canvas with one must then be written only through them.
    DrawnArea* drawn = nullptr;

    std::uint32_t& at(int x, int y) { return pixels[y * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// Every pixel of the canvas, as a block.
inline CanvasArea whole(const Canvas& canvas) { return {0, 0, canvas.width, canvas.height}; }

// Fills w x h pixels from (x, y), clipped to the canvas, blended (defined at the end of this file):
// result = source x alpha + canvas x (1 - alpha). Alpha 0 changes nothing; alpha 255 replaces.
// The stored alpha becomes alpha + canvas alpha x (1 - alpha), so an opaque canvas stays opaque.
inline void fill_rect(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour);

// What fill_rect does not do inline: rectangles over an edge, wider than 4 pixels, translucent,
// or on a canvas with a DrawnArea outside the block marked last.
void fill_rect_elsewhere(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour);

// Fills the whole canvas with one colour word, unblended.
void clear(Canvas& canvas, std::uint32_t colour);

// Stores the colour word over a block of the canvas, unblended, and marks nothing drawn: on a
// canvas with a DrawnArea only its fill colour, which outside the drawn tiles is there already.
void refill(Canvas& canvas, const CanvasArea& block, std::uint32_t colour);

// A run of full ink in a mask of only 0 and 255: `length` values of 255 from column x of `row`.
struct InkRun {
    std::uint16_t row;
    std::uint16_t x;
    std::uint16_t length;
};

// An 8-bit coverage image (a rasterised glyph): 0 is no ink, 255 full ink.
struct CoverageMask {
    const std::uint8_t* values = nullptr;
    int width = 0;
    int height = 0;              // rows are `width` values apart
    bool full_or_empty = false;  // every value is 0 or 255 (a pixel font): lets opaque ink skip blending
    // Optional, with full_or_empty: every run of 255, row after row (find_ink_runs). Opaque ink
    // then stores just those pixels.
    const InkRun* ink_runs = nullptr;
    std::size_t ink_run_count = 0;
};

// Paints the colour through the mask with its top-left at (x, y), clipped to the canvas: each
// pixel is blended like fill_rect with opacity alpha x coverage / 255.
void blend_coverage(Canvas& canvas, int x, int y, const CoverageMask& mask, std::uint32_t colour);
// The same, only the pixels inside `clip` (a block of the canvas): those come out as in the
// whole drawing, the rest is left alone.
void blend_coverage(Canvas& canvas, int x, int y, const CoverageMask& mask, std::uint32_t colour,
                    const CanvasArea& clip);

// Whether every value is 0 or 255 (what CoverageMask::full_or_empty says).
bool only_full_or_empty(const std::vector<std::uint8_t>& coverage);

// The runs of 255 in a mask `width` values wide, row after row (only meaningful for a mask of
// only 0 and 255; widths and heights up to 65535).
std::vector<InkRun> find_ink_runs(const std::vector<std::uint8_t>& coverage, int width);

// The common case inline: a rectangle wholly on the canvas (with x >= 0, width - x cannot
// overflow), opaque and at most 4 pixels wide (the game's thumbnail cells are 2 x 2), stored as
// one or two overlapping pixel pairs per row. On a canvas with a DrawnArea only one inside the
// block marked last (a thumbnail on its frame) is drawn here: it lies on the canvas too, and
// marking it would change nothing.
inline void fill_rect(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour)
{
    if ((colour & 0xFFu) == 0) return;
    const bool narrow_opaque = (colour & 0xFFu) == 0xFFu && w > 0 && h > 0 && w <= 4;
    const bool here = narrow_opaque &&
                      (canvas.drawn != nullptr ? canvas.drawn->inside_last(x, y, w, h)
                                               : x >= 0 && y >= 0 && w <= canvas.width - x && h <= canvas.height - y);
    if (!here) return fill_rect_elsewhere(canvas, x, y, w, h, colour);
    const std::uint64_t pair = std::uint64_t{colour} << 32 | colour;
    const std::ptrdiff_t stride = canvas.width;
    std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * stride + x;
    if (w == 1) {
        for (int rows = h; rows > 0; --rows, row += stride) *row = colour;
    } else {
        for (int rows = h; rows > 0; --rows, row += stride) {
            std::memcpy(row, &pair, sizeof pair);
            std::memcpy(row + w - 2, &pair, sizeof pair);
        }
    }
}

}  // namespace platform
