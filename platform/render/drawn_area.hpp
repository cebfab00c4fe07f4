// What of a canvas has been drawn over since it was last cleared, so that a clear (and a host
// copying the canvas) can leave the rest alone.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/canvas_area.hpp"

namespace platform {

// The canvas in tiles of 8 x 8 pixels, one bit each: outside the tiles drawn on, every pixel
// still holds the colour the canvas was last filled with.
class DrawnArea {
public:
    static constexpr int tile_size = 8;

    DrawnArea();
    DrawnArea(int width, int height);

    // Columns [x0, x1) of rows [y0, y1) may have changed; the block must lie on the canvas and
    // not be empty. A block inside the one marked last (a thumbnail cell on its frame) costs
    // four comparisons.
    void mark(int x0, int y0, int x1, int y1)
    {
        if (x0 >= last_.x0 && x1 <= last_.x1 && y0 >= last_.y0 && y1 <= last_.y1) return;
        mark_tiles(x0, y0, x1, y1);
    }

    // Whether the w x h block at (x, y), w and h > 0, lies inside the block marked last (so on
    // the canvas too): marking it would change nothing. No sum here can overflow.
    bool inside_last(int x, int y, int w, int h) const
    {
        return x >= last_.x0 && y >= last_.y0 && x <= last_.x1 - w && y <= last_.y1 - h;
    }

    // The colour everything outside the drawn tiles holds, when known.
    bool fill_known() const { return fill_known_; }
    std::uint32_t fill() const { return fill_; }
    bool holds(std::uint32_t colour) const { return fill_known_ && fill_ == colour; }
    bool same_size(const DrawnArea& other) const { return width_ == other.width_ && height_ == other.height_; }

    // Calls visit(row, x0, x1) for every row of every run of drawn tiles, pixels [x0, x1) of
    // the row, once each: tiles drawn here or, when `also` (of the same size) is given, there.
    template <typename Visit>
    void for_each_run(const DrawnArea* also, Visit&& visit) const
    {
        for (int band = 0; band < bands(); ++band) {
            const int top = band * tile_size;
            const int bottom = std::min(height_, top + tile_size);
            for (int word = 0; word < words_per_band_; ++word) {
                const std::size_t at = static_cast<std::size_t>(band) * words_per_band_ + word;
                std::uint64_t tiles = tiles_[at] | (also != nullptr ? also->tiles_[at] : 0);
                while (tiles != 0) {
                    const int start = std::countr_zero(tiles);
                    const int length = std::countr_one(tiles >> start);
                    const int x0 = (word * 64 + start) * tile_size;
                    const int x1 = std::min(width_, (word * 64 + start + length) * tile_size);
                    for (int row = top; row < bottom; ++row) visit(row, x0, x1);
                    tiles = start + length >= 64 ? 0 : tiles & (~std::uint64_t{0} << (start + length));
                }
            }
        }
    }

    // Calls refill(row, x0, x1) for what was drawn, then forgets it: the canvas holds `colour`.
    template <typename Refill>
    void restore(std::uint32_t colour, Refill&& refill)
    {
        for_each_run(nullptr, refill);
        filled(colour);
    }

    // The whole canvas now holds `colour`: nothing is drawn over any more. A change of the whole.
    void filled(std::uint32_t colour);

    // The changes of the canvas's pixels, as its owner counts them: `revise` after each (the
    // renderer does once a frame that changed), and every fill. Each change is numbered as no
    // change of any other area is, so a copy of the area tells whether the canvas is still as it
    // was then and, one change behind, which block of it has changed since.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t previous_revision() const { return previous_revision_; }
    const CanvasArea& revised() const { return revised_; }
    void revise(const CanvasArea& block);

private:
    struct Block {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    int bands() const { return (height_ + tile_size - 1) / tile_size; }
    void mark_tiles(int x0, int y0, int x1, int y1);

    int width_ = 0;
    int height_ = 0;
    int words_per_band_ = 0;            // 64 tiles per word
    std::vector<std::uint64_t> tiles_;  // band after band, words_per_band_ each
    Block last_;                        // the block marked last, empty after a fill
    std::uint32_t fill_ = 0;
    bool fill_known_ = false;
    std::uint64_t revision_;
    std::uint64_t previous_revision_ = 0;
    CanvasArea revised_;
};

}  // namespace platform
