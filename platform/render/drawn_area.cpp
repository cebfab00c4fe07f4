// Marking drawn blocks tile by tile, and forgetting them after a fill.
#include "render/drawn_area.hpp"

namespace platform {
namespace {

constexpr int tiles_per_word = 64;

// Bits low .. high (inclusive, 0 <= low <= high < 64).
std::uint64_t bits(int low, int high) { return (~std::uint64_t{0} >> (63 - (high - low))) << low; }

}  // namespace

DrawnArea::DrawnArea(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      words_per_band_(((width_ + tile_size - 1) / tile_size + tiles_per_word - 1) / tiles_per_word),
      tiles_(static_cast<std::size_t>(bands()) * words_per_band_) {}

void DrawnArea::mark_tiles(int x0, int y0, int x1, int y1) {
    const int first_tile = x0 / tile_size;
    const int last_tile = (x1 - 1) / tile_size;
    const int first_word = first_tile / tiles_per_word;
    const int last_word = last_tile / tiles_per_word;
    for (int band = y0 / tile_size; band <= (y1 - 1) / tile_size; ++band) {
        std::uint64_t* words = tiles_.data() + static_cast<std::size_t>(band) * words_per_band_;
        for (int word = first_word; word <= last_word; ++word) {
            const int low = word == first_word ? first_tile % tiles_per_word : 0;
            const int high = word == last_word ? last_tile % tiles_per_word : tiles_per_word - 1;
            words[word] |= bits(low, high);
        }
    }
    last_ = {x0, y0, x1, y1};
}

void DrawnArea::filled(std::uint32_t colour) {
    std::fill(tiles_.begin(), tiles_.end(), std::uint64_t{0});
    last_ = Block{};
    fill_ = colour;
    fill_known_ = true;
}

}  // namespace platform
