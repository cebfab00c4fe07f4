// PNG's chunks written here around libdeflate's zlib stream: libpng deflates through zlib only,
// which took nearly half of a frame dump's time.
#include "image/png_encoder.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "image/png_file.hpp"
#include "render/four_words.hpp"

namespace platform {
namespace {

constexpr int compression_level = 6;
constexpr std::uint8_t filter_up = 2;
constexpr std::uint8_t colour_type_rgb = 2;
constexpr std::uint8_t colour_type_indexed = 3;
constexpr std::size_t most_colours = 256;
constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The picture's colours in the order first met, each given the next index, through an
// open-addressed table twice as large as a palette can be; the colour looked up last is kept at
// hand, as most pixels are the colour of the one before.
class PaletteMaker {
public:
    explicit PaletteMaker(std::vector<std::uint32_t>& palette) : palette_(palette) { palette_.clear(); }

    // The colour's index (0xRRGGBB), given the next free one when it is new; -1 past 256 colours.
    int index_of(std::uint32_t colour)
    {
        if (colour != last_colour_) {
            last_index_ = table_index_of(colour);
            last_colour_ = colour;
        }
        return last_index_;
    }

private:
    static constexpr int slot_bits = 9;
    static constexpr std::size_t slots = std::size_t{1} << slot_bits;
    static constexpr std::uint32_t empty = 0xFFFFFFFF;  // no 24-bit colour

    int table_index_of(std::uint32_t colour)
    {
        std::size_t slot = (colour * 2654435761u) >> (32 - slot_bits);
        while (colours_[slot] != empty) {
            if (colours_[slot] == colour) return indices_[slot];
            slot = (slot + 1) & (slots - 1);
        }
        if (palette_.size() == most_colours) return -1;
        colours_[slot] = colour;
        indices_[slot] = static_cast<std::uint8_t>(palette_.size());
        palette_.push_back(colour);
        return indices_[slot];
    }

    static constexpr std::array<std::uint32_t, slots> filled_with_empty()
    {
        std::array<std::uint32_t, slots> all{};
        all.fill(empty);
        return all;
    }

    std::vector<std::uint32_t>& palette_;
    std::array<std::uint32_t, slots> colours_ = filled_with_empty();
    std::array<std::uint8_t, slots> indices_{};
    std::uint32_t last_colour_ = empty;
    int last_index_ = -1;
};

constexpr std::size_t block = 16;  // pixels compared at once

// Whether the block's 16 pixels have one colour, alpha aside.
bool one_colour(const std::uint32_t* pixels)
{
    const FourWords first = FourWords{} + pixels[0];
    const FourWords colour_bits = FourWords{} + 0xFFFFFF00u;
    FourWords differing{};
    for (std::size_t k = 0; k < block; k += 4) differing |= four_words_at(pixels + k) ^ first;
    return !any_set(differing & colour_bits);
}

// Each pixel's index, one at a time; false past 256 colours.
bool index_each(const std::uint32_t* pixels, std::size_t count, std::uint8_t* index, PaletteMaker& palette)
{
    for (std::size_t x = 0; x < count; ++x) {
        const int found = palette.index_of(pixels[x] >> 8);
        if (found < 0) return false;
        index[x] = static_cast<std::uint8_t>(found);
    }
    return true;
}

// The fewest bits an index needs to tell `colours` colours apart, of those PNG allows (1, 2, 4, 8).
int bit_depth_for(std::size_t colours)
{
    int depth = 1;
    while ((std::size_t{1} << depth) < colours) depth *= 2;
    return depth;
}

// A row of indices below 2^Depth packed as PNG packs them: the leftmost pixel in the high bits of
// its byte, the last byte's spare low bits zero.
template <int Depth>
void pack_row(const std::uint8_t* indices, std::size_t width, std::uint8_t* out)
{
    if constexpr (Depth == 8) {
        std::copy_n(indices, width, out);
    } else {
        constexpr std::size_t per_byte = 8 / Depth;
        const std::size_t whole_bytes = width / per_byte;
        for (std::size_t i = 0; i < whole_bytes; ++i) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < per_byte; ++k) byte = byte << Depth | indices[i * per_byte + k];
            out[i] = static_cast<std::uint8_t>(byte);
        }
        const std::size_t left = width - whole_bytes * per_byte;
        if (left == 0) return;
        unsigned byte = 0;
        for (std::size_t k = 0; k < per_byte; ++k)
            byte = byte << Depth | (k < left ? indices[whole_bytes * per_byte + k] : 0);
        out[whole_bytes] = static_cast<std::uint8_t>(byte);
    }
}

const std::uint32_t* row_of(const ColourWords& picture, int y)
{
    return picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data, and the CRC of type and data.
void put_chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data)
{
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t type_at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, libdeflate_crc32(0, out.data() + type_at, out.size() - type_at));
}

}  // namespace

PngEncoder::PngEncoder() : compressor_(libdeflate_alloc_compressor(compression_level)) {}

PngEncoder::~PngEncoder() { libdeflate_free_compressor(compressor_); }

std::span<const std::uint8_t> PngEncoder::encode(const ColourWords& picture)
{
    if (picture.width <= 0 || picture.height <= 0) throw PngError("a picture without pixels has no PNG");
    if (!compressor_) throw PngError("out of memory for the PNG compressor");
    const bool indexed = index_colours(picture);
    const int depth = indexed ? bit_depth_for(palette_.size()) : 8;
    if (indexed)
        pack_indexed_rows(picture, depth);
    else
        put_rgb_rows(picture);
    write_file(picture, indexed, depth);
    return file_;
}

// Whether the picture has a palette: indices_ and palette_ hold it then. Sixteen pixels at a time
// where they are the sixteen above them (their indices are those above) or all one colour (most of
// a frame is runs of one colour, or rows repeated); one at a time elsewhere. Colours are met in
// the order of the pixels either way, so the palette's order is the pixels' own.
bool PngEncoder::index_colours(const ColourWords& picture)
{
    PaletteMaker palette(palette_);
    const std::size_t width = static_cast<std::size_t>(picture.width);
    indices_.resize(width * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = row_of(picture, y);
        const std::uint32_t* above = y > 0 ? row_of(picture, y - 1) : nullptr;
        std::uint8_t* index = indices_.data() + y * width;
        std::size_t x = 0;
        for (; x + block <= width; x += block) {
            if (above && words_alike(row + x, above + x, block)) {
                std::memcpy(index + x, index + x - width, block);
            } else if (one_colour(row + x)) {
                const int found = palette.index_of(row[x] >> 8);
                if (found < 0) return false;
                std::memset(index + x, found, block);
            } else if (!index_each(row + x, block, index + x, palette)) {
                return false;
            }
        }
        if (!index_each(row + x, width - x, index + x, palette)) return false;
    }
    return true;
}

// The indices packed at the palette's depth, each row after its filter byte, then "up"-filtered.
void PngEncoder::pack_indexed_rows(const ColourWords& picture, int depth)
{
    const std::size_t width = static_cast<std::size_t>(picture.width);
    const std::size_t stride = (width * depth + 7) / 8;
    rows_.resize((stride + 1) * picture.height);
    const auto pack = depth == 1 ? pack_row<1> : depth == 2 ? pack_row<2> : depth == 4 ? pack_row<4> : pack_row<8>;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = indices_.data() + y * width;
        std::uint8_t* out = rows_.data() + y * (stride + 1);
        *out++ = filter_up;
        pack(row, width, out);
    }
    filter_up_rows(stride, picture.height);
}

void PngEncoder::put_rgb_rows(const ColourWords& picture)
{
    const std::size_t width = static_cast<std::size_t>(picture.width);
    rows_.resize((width * 3 + 1) * picture.height);
    std::uint8_t* out = rows_.data();
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = row_of(picture, y);
        *out++ = filter_up;
        for (std::size_t x = 0; x < width; ++x)
            for (int shift = 24; shift >= 8; shift -= 8) *out++ = static_cast<std::uint8_t>(row[x] >> shift);
    }
    filter_up_rows(width * 3, picture.height);
}

// Each row of rows_ less the row above it, from the bottom up so that every row above is still
// as it was; the top row stays (PNG's row above the first is zeros).
void PngEncoder::filter_up_rows(std::size_t stride, int height)
{
    for (int y = height - 1; y > 0; --y) {
        std::uint8_t* row = rows_.data() + y * (stride + 1) + 1;
        const std::uint8_t* above = row - (stride + 1);
        for (std::size_t x = 0; x < stride; ++x) row[x] = static_cast<std::uint8_t>(row[x] - above[x]);
    }
}

void PngEncoder::write_file(const ColourWords& picture, bool indexed, int depth)
{
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(picture.width));
    put_u32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), indexed ? colour_type_indexed : colour_type_rgb, 0, 0, 0});

    std::vector<std::uint8_t> colours;
    if (indexed)
        for (const std::uint32_t colour : palette_)
            colours.insert(colours.end(), {static_cast<std::uint8_t>(colour >> 16),
                                           static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});

    deflated_.resize(libdeflate_zlib_compress_bound(compressor_, rows_.size()));
    const std::size_t deflated_size =
        libdeflate_zlib_compress(compressor_, rows_.data(), rows_.size(), deflated_.data(), deflated_.size());
    if (deflated_size == 0) throw PngError("the picture could not be deflated");

    file_.assign(signature.begin(), signature.end());
    put_chunk(file_, "IHDR", header);
    if (indexed) put_chunk(file_, "PLTE", colours);
    put_chunk(file_, "IDAT", std::span(deflated_).first(deflated_size));
    put_chunk(file_, "IEND", {});
}

}  // namespace platform
