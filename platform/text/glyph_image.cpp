// Resizing a rasterised glyph to another size by nearest neighbour.
#include "text/glyph_image.hpp"

#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// floor(value x size / original_size), also for negative values.
int scale_down_rounded(int value, unsigned size, unsigned original_size)
{
    const std::int64_t product = std::int64_t{value} * size;
    const std::int64_t divisor = original_size;
    std::int64_t quotient = product / divisor;
    // Division truncates towards zero, so a negative inexact quotient is one too high: -3 from
    // size 20 to 10 gives -30 / 20 = -1, corrected to -2.
    if (product % divisor != 0 && product < 0) --quotient;
    return static_cast<int>(quotient);
}

// The source row or column whose centre is nearest the centre of scaled index `scaled`.
int nearest_source(int scaled, unsigned size, unsigned original_size)
{
    // Doubling keeps the half-pixel centres in whole numbers. From size 10 to 20, indices 0, 1 and
    // 2 give 10/40, 30/40 and 50/40, so 0, 0 and 1. Because the scaled width and height are
    // rounded down, the result stays below the source's extent and needs no clamp.
    return static_cast<int>((std::int64_t{2} * scaled + 1) * original_size / (std::int64_t{2} * size));
}

}  // namespace

void GlyphImage::classify_coverage()
{
    full_or_empty = only_full_or_empty(coverage);
    // Runs describe only full pixels, so an image with partial coverage gets an empty list.
    ink_runs = full_or_empty ? find_ink_runs(coverage, width) : std::vector<InkRun>{};
}

GlyphImage scaled_glyph(const GlyphImage& glyph, unsigned size)
{
    GlyphImage scaled;
    scaled.size = size;
    scaled.left = scale_down_rounded(glyph.left, size, glyph.size);
    scaled.top = scale_down_rounded(glyph.top, size, glyph.size);
    scaled.advance = scale_down_rounded(glyph.advance, size, glyph.size);
    // A width of 1 halved becomes 0; the coverage is then empty and no pixel is copied.
    scaled.width = scale_down_rounded(glyph.width, size, glyph.size);
    scaled.height = scale_down_rounded(glyph.height, size, glyph.size);
    scaled.coverage.resize(static_cast<std::size_t>(scaled.width) * scaled.height);
    for (int row = 0; row < scaled.height; ++row) {
        const std::uint8_t* source_row =
            glyph.coverage.data() + static_cast<std::size_t>(nearest_source(row, size, glyph.size)) * glyph.width;
        std::uint8_t* scaled_row = scaled.coverage.data() + static_cast<std::size_t>(row) * scaled.width;
        for (int column = 0; column < scaled.width; ++column)
            scaled_row[column] = source_row[nearest_source(column, size, glyph.size)];
    }
    scaled.classify_coverage();
    return scaled;
}

}  // namespace platform
