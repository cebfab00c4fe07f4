// Marking drawn blocks tile by tile, and forgetting them after a fill.
#include "render/drawn_area.hpp"

namespace platform {
namespace {

constexpr int tiles_per_word = 64;

// Change numbers, shared by every area: none is used twice. Areas are made and changed on the
// drawing thread only.
std::uint64_t new_revision()
{
    static std::uint64_t last = 0;
    return ++last;
}

// Bits low .. high (inclusive, 0 <= low <= high < 64).
std::uint64_t bits(int low, int high) { return (~std::uint64_t{0} >> (63 - (high - low))) << low; }

}  // namespace

DrawnArea::DrawnArea() : revision_(new_revision()) {}

DrawnArea::DrawnArea(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      words_per_band_(((width_ + tile_size - 1) / tile_size + tiles_per_word - 1) / tiles_per_word),
      tiles_(static_cast<std::size_t>(bands()) * words_per_band_), revision_(new_revision())
{
}

// Word by word (a screen's band is one word), each word's bits made once for all its bands.
// The block lies on the canvas, so every index is unsigned.
void DrawnArea::mark_tiles(int x0, int y0, int x1, int y1)
{
    const unsigned first_tile = static_cast<unsigned>(x0) / tile_size;
    const unsigned last_tile = static_cast<unsigned>(x1 - 1) / tile_size;
    const unsigned first_band = static_cast<unsigned>(y0) / tile_size;
    const unsigned bands_marked = static_cast<unsigned>(y1 - 1) / tile_size - first_band + 1;
    const unsigned stride = static_cast<unsigned>(words_per_band_);
    for (unsigned word = first_tile / tiles_per_word; word <= last_tile / tiles_per_word; ++word) {
        const unsigned low = std::max(first_tile, word * tiles_per_word) % tiles_per_word;
        const unsigned high = std::min(last_tile, word * tiles_per_word + tiles_per_word - 1) % tiles_per_word;
        const std::uint64_t tiles = bits(static_cast<int>(low), static_cast<int>(high));
        std::uint64_t* at = tiles_.data() + std::size_t{first_band} * stride + word;
        for (unsigned band = 0; band < bands_marked; ++band, at += stride) *at |= tiles;
    }
    last_ = {x0, y0, x1, y1};
}

void DrawnArea::filled(std::uint32_t colour)
{
    std::fill(tiles_.begin(), tiles_.end(), std::uint64_t{0});
    last_ = Block{};
    fill_ = colour;
    fill_known_ = true;
    revise({0, 0, width_, height_});
}

void DrawnArea::revise(const CanvasArea& block)
{
    previous_revision_ = revision_;
    revision_ = new_revision();
    revised_ = block;
}

}  // namespace platform
