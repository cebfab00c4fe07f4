// Opaque pictures encoded as PNG in memory, quickly: a palette image where the picture has at
// most 256 colours (every frame of the game has), its indices packed at the fewest bits that hold
// them (1, 2, 4 or 8: fewer bytes to deflate, the most of the time), 8-bit RGB otherwise; each row
// "up"-filtered and the whole deflated at once by libdeflate. The file encoded last stays at hand,
// for a caller that knows its picture has not changed since (frame_dump.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "image/png_file.hpp"  // PngError

struct libdeflate_compressor;

namespace platform {

// Colour words 0xRRGGBBAA, rows `stride` words apart, from the top.
struct ColourWords {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The PNG file of the picture, every alpha taken as 255; valid until the next call. Throws
    // PngError when memory is short or the picture has no pixels.
    std::span<const std::uint8_t> encode(const ColourWords& picture);
    // The file encoded last, for a picture the caller knows is unchanged; empty before the first.
    std::span<const std::uint8_t> last_file() const { return file_; }

private:
    bool index_colours(const ColourWords& picture);
    void pack_indexed_rows(const ColourWords& picture, int depth);
    void put_rgb_rows(const ColourWords& picture);
    void filter_up_rows(std::size_t stride, int height);
    void write_file(const ColourWords& picture, bool indexed, int depth);

    libdeflate_compressor* compressor_;
    std::vector<std::uint32_t> palette_;  // 0xRRGGBB, in the order first met
    std::vector<std::uint8_t> indices_;   // one a pixel, when the picture has a palette
    std::vector<std::uint8_t> rows_;      // the filtered rows, each after its filter byte
    std::vector<std::uint8_t> deflated_;  // the rows' zlib stream, at the start
    std::vector<std::uint8_t> file_;
};

}  // namespace platform
