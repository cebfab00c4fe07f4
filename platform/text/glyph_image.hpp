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
    bool full_or_empty = false;          // coverage holds only 0 and 255
    std::vector<InkRun> ink_runs;        // then its runs of 255, drawn as plain stores

    CoverageMask mask() const
    {
        return {coverage.data(), width, height, full_or_empty, ink_runs.data(), ink_runs.size()};
    }

    // Sets full_or_empty and ink_runs from the coverage.
    void classify_coverage();
};

// The glyph resized from its own size to `size` pixels per em: image by nearest neighbour (so
// pixel letters stay crisp), bearings, image size and advance all times size / glyph.size,
// rounded down.
GlyphImage scaled_glyph(const GlyphImage& glyph, unsigned size);

}  // namespace platform
