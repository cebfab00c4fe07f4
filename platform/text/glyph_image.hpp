// One glyph as drawn at one size: its coverage image and where it sits against the pen.
#pragma once

#include <cstdint>
#include <vector>

#include "render/canvas.hpp"

namespace platform {

struct GlyphImage {
    unsigned size = 0;  // pixels per em
    int left = 0;       // from the pen to the image's left column
    int top = 0;        // from the baseline up to the image's top row
    int advance = 0;    // whole pixels the pen moves on after the glyph
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, rows from the top

    CoverageMask mask() const { return {coverage.data(), width, height}; }
};

// The glyph resized from its own size to `size` pixels per em: image by nearest neighbour (so
// pixel letters stay crisp), bearings, image size and advance all times size / glyph.size,
// rounded down.
GlyphImage scaled_glyph(const GlyphImage& glyph, unsigned size);

}  // namespace platform
