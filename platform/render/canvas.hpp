// A block of pixels the renderer draws into: the two screens, and any image a tool paints.
#pragma once

#include <cstdint>

namespace platform {

// One pixel is a colour word 0xRRGGBBAA, the format the game draws with.
// Screens are opaque: whatever is drawn on them keeps alpha 255.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;  // rows are `width` pixels apart

    std::uint32_t& at(int x, int y) { return pixels[y * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// Fills w x h pixels from (x, y), clipped to the canvas, blended:
// result = source x alpha + canvas x (1 - alpha). Alpha 0 changes nothing; alpha 255 replaces.
// The stored alpha becomes alpha + canvas alpha x (1 - alpha), so an opaque canvas stays opaque.
void fill_rect(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour);

// Fills the whole canvas with one colour word, unblended.
void clear(Canvas& canvas, std::uint32_t colour);

// An 8-bit coverage image (a rasterised glyph): 0 is no ink, 255 full ink.
struct CoverageMask {
    const std::uint8_t* values = nullptr;
    int width = 0;
    int height = 0;  // rows are `width` values apart
};

// Paints the colour through the mask with its top-left at (x, y), clipped to the canvas: each
// pixel is blended like fill_rect with opacity alpha x coverage / 255.
void blend_coverage(Canvas& canvas, int x, int y, const CoverageMask& mask, std::uint32_t colour);

}  // namespace platform
