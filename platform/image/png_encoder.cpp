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

// An open-addressed table from colour to palette index, twice as large as a palette can be.
class ColourTable {
public:
    // The colour's index, given the next free one when it is new; none past 256 colours.
    int index_of(std::uint32_t colour, std::vector<std::uint32_t>& palette)
    {
        std::size_t slot = (colour * 2654435761u) >> (32 - slot_bits);
        while (colours_[slot] != empty) {
            if (colours_[slot] == colour) return indices_[slot];
            slot = (slot + 1) & (slots - 1);
        }
        if (palette.size() == most_colours) return -1;
        colours_[slot] = colour;
        indices_[slot] = static_cast<std::uint8_t>(palette.size());
        palette.push_back(colour);
        return indices_[slot];
    }

private:
    static constexpr int slot_bits = 9;
    static constexpr std::size_t slots = std::size_t{1} << slot_bits;
    static constexpr std::uint32_t empty = 0xFFFFFFFF;  // no 24-bit colour
    std::array<std::uint32_t, slots> colours_ = filled_with_empty();
    std::array<std::uint8_t, slots> indices_{};

    static constexpr std::array<std::uint32_t, slots> filled_with_empty()
    {
        std::array<std::uint32_t, slots> all{};
        all.fill(empty);
        return all;
    }
};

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
    if (!file_.empty() && same_as_last(picture)) return file_;
    const bool indexed = index_colours(picture);
    if (indexed)
        filter_indexed_rows(picture);
    else
        filter_rgb_rows(picture);
    write_file(picture, indexed);
    keep_as_last(picture);
    return file_;
}

bool PngEncoder::same_as_last(const ColourWords& picture) const
{
    if (picture.width != last_width_ || picture.height != last_height_) return false;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = row_of(picture, y);
        if (!std::equal(row, row + picture.width, last_.data() + static_cast<std::size_t>(y) * picture.width))
            return false;
    }
    return true;
}

void PngEncoder::keep_as_last(const ColourWords& picture)
{
    last_width_ = picture.width;
    last_height_ = picture.height;
    last_.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(row_of(picture, y), picture.width, last_.data() + static_cast<std::size_t>(y) * picture.width);
}

// Whether the picture has a palette: indices_ and palette_ hold it then. Four pixels at a time
// while they are the colour before them (most of a frame is runs of one colour), one at a time
// where the colour changes.
bool PngEncoder::index_colours(const ColourWords& picture)
{
    ColourTable table;
    palette_.clear();
    indices_.resize(static_cast<std::size_t>(picture.width) * picture.height);
    std::uint8_t* index = indices_.data();
    std::uint32_t previous = 0xFFFFFFFF;  // no colour yet
    FourWords previous_four = {previous, previous, previous, previous};
    int previous_index = 0;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = row_of(picture, y);
        for (int x = 0; x < picture.width;) {
            if (x + 4 <= picture.width && !any_set((four_words_at(row + x) >> 8) ^ previous_four)) {
                std::memset(index, previous_index, 4);
                index += 4;
                x += 4;
                continue;
            }
            const std::uint32_t colour = row[x] >> 8;
            if (colour != previous) {
                previous_index = table.index_of(colour, palette_);
                if (previous_index < 0) return false;
                previous = colour;
                previous_four = FourWords{colour, colour, colour, colour};
            }
            *index++ = static_cast<std::uint8_t>(previous_index);
            ++x;
        }
    }
    return true;
}

void PngEncoder::filter_indexed_rows(const ColourWords& picture)
{
    const std::size_t width = static_cast<std::size_t>(picture.width);
    rows_.resize((width + 1) * picture.height);
    std::uint8_t* out = rows_.data();
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = indices_.data() + y * width;
        *out++ = filter_up;
        if (y == 0) {
            out = std::copy_n(row, width, out);
            continue;
        }
        const std::uint8_t* above = row - width;
        for (std::size_t x = 0; x < width; ++x) *out++ = static_cast<std::uint8_t>(row[x] - above[x]);
    }
}

void PngEncoder::filter_rgb_rows(const ColourWords& picture)
{
    const std::size_t width = static_cast<std::size_t>(picture.width);
    rows_.resize((width * 3 + 1) * picture.height);
    std::uint8_t* out = rows_.data();
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = row_of(picture, y);
        const std::uint32_t* above = y > 0 ? row_of(picture, y - 1) : nullptr;
        *out++ = filter_up;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t prior = above ? above[x] : 0;
            for (int shift = 24; shift >= 8; shift -= 8)
                *out++ = static_cast<std::uint8_t>((row[x] >> shift) - (prior >> shift));
        }
    }
}

void PngEncoder::write_file(const ColourWords& picture, bool indexed)
{
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(picture.width));
    put_u32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, indexed ? colour_type_indexed : colour_type_rgb, 0, 0, 0});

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
