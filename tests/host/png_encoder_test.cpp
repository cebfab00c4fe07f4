// The quick PNG encoder read back with libpng: the same pixels, a palette while they fit in one, at
// the fewest bits an index, and a repeated picture told apart from a changed one.
#include "image/png_encoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/png_file.hpp"
#include "scratch_folder.hpp"

namespace {

constexpr std::uint8_t indexed = 3;
constexpr std::uint8_t rgb = 2;

struct PictureCase {
    std::string name;
    int width, height, stride;
    std::function<std::uint32_t(int x, int y)> colour;
    std::uint8_t colour_type;
    std::uint8_t bit_depth;  // bits an index, or a channel
};

std::vector<std::uint32_t> pixels_of(const PictureCase& picture)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.stride) * picture.height, 0xDEADBEEF);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) pixels[y * picture.stride + x] = picture.colour(x, y);
    return pixels;
}

std::uint32_t decoded_at(const platform::RgbaImage& image, int x, int y)
{
    const std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Written and read back through libpng; every pixel must come back, opaque.
void expect_round_trip(std::span<const std::uint8_t> file_bytes, const PictureCase& picture)
{
    ScratchFolder scratch;
    const auto file = scratch / "picture.png";
    platform::write_png_file(file, file_bytes);
    const platform::RgbaImage image = platform::read_png(file);
    ASSERT_EQ(image.width, picture.width);
    ASSERT_EQ(image.height, picture.height);
    int differing = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (decoded_at(image, x, y) != (picture.colour(x, y) | 0xFF) && differing++ < 3)
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << std::hex << decoded_at(image, x, y);
    EXPECT_EQ(differing, 0);
}

class PngEncoderCases : public testing::TestWithParam<PictureCase> {};

TEST_P(PngEncoderCases, DecodesToThePictureOpaque)
{
    const PictureCase& picture = GetParam();
    const std::vector<std::uint32_t> pixels = pixels_of(picture);
    platform::PngEncoder encoder;
    const auto bytes = encoder.encode({pixels.data(), picture.width, picture.height, picture.stride});
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], picture.bit_depth) << "the IHDR's bit depth";
    EXPECT_EQ(bytes[25], picture.colour_type) << "the IHDR's colour type";
    expect_round_trip(bytes, picture);
}

std::uint32_t distinct(int x, int y, int width) { return static_cast<std::uint32_t>(y * width + x) * 0x010307u << 8; }

// `count` colours, the pixels taking them in turn: rows of an odd width end inside a byte.
std::uint32_t cycling(int x, int y, int width, int count) { return distinct((y * width + x) % count, 0, width); }

// Blocks of 16 pixels one colour, rows repeated, and detail, side by side: each way of indexing a
// block, with 17 colours (an 8-bit palette); a width of 16s and 5 more, so rows end in a tail.
std::uint32_t mixed(int x, int y)
{
    if (y % 8 < 3) return distinct(x / 16 + y / 8, 0, 100);  // runs of one colour, repeated twice
    if (x < 40) return distinct((x + y) % 7, 1, 100);        // detail
    return distinct(10 + (x / 16 + y) % 7, 2, 100);          // runs changing on every row
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngEncoderCases,
    testing::Values(
        PictureCase{"OnePixel", 1, 1, 1, [](int, int) { return 0x80FF01FFu; }, indexed, 1},
        PictureCase{"TwoColoursInStripes", 400, 480, 400,
                    [](int x, int y) { return (x / 3 + y / 5) % 2 ? 0xFFFFFFFFu : 0x102030FFu; }, indexed, 1},
        // Colours equal but for alpha are one colour: the picture is opaque.
        PictureCase{"StrayAlphaIsDropped", 7, 3, 7, [](int x, int) { return x % 2 ? 0x11223300u : 0x112233FFu; },
                    indexed, 1},
        PictureCase{"TwoColoursOddWidth", 9, 3, 9, [](int x, int y) { return cycling(x, y, 9, 2); }, indexed, 1},
        PictureCase{"ThreeColoursTwoBits", 7, 3, 7, [](int x, int y) { return cycling(x, y, 7, 3); }, indexed, 2},
        PictureCase{"FourColoursTwoBits", 5, 4, 5, [](int x, int y) { return cycling(x, y, 5, 4); }, indexed, 2},
        PictureCase{"FiveColoursFourBits", 3, 5, 3, [](int x, int y) { return cycling(x, y, 3, 5); }, indexed, 4},
        PictureCase{"SixteenColoursFourBits", 37, 9, 37, [](int x, int y) { return cycling(x, y, 37, 16); }, indexed,
                    4},
        PictureCase{"SeventeenColoursEightBits", 37, 9, 37, [](int x, int y) { return cycling(x, y, 37, 17); }, indexed,
                    8},
        PictureCase{"RunsRepeatedRowsAndDetail", 16 * 7 + 5, 40, 16 * 7 + 5, mixed, indexed, 8},
        PictureCase{"Exactly256Colours", 16, 16, 16, [](int x, int y) { return distinct(x, y, 16); }, indexed, 8},
        PictureCase{"257ColoursTakeRgb", 257, 2, 257, [](int x, int) { return distinct(x, 0, 257); }, rgb, 8},
        // The 257th colour first met in a block of one colour.
        PictureCase{"257ColoursInRunsTakeRgb", 16 * 17, 16, 16 * 17,
                    [](int x, int y) { return distinct(x / 16 + y * 17, 0, 16); }, rgb, 8},
        PictureCase{"ManyColoursTakeRgb", 300, 200, 300, [](int x, int y) { return distinct(x, y, 300) | 0x7Fu; }, rgb,
                    8},
        PictureCase{"RowsFartherApartThanWide", 5, 4, 9,
                    [](int x, int y) { return x == y ? 0xFF0000FFu : 0x0000FFFFu; }, indexed, 1},
        PictureCase{"RgbRowsFartherApartThanWide", 300, 3, 311, [](int x, int y) { return distinct(x, y, 300); }, rgb,
                    8}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(PngEncoder, ARepeatedPictureGivesItsBytesAndAChangedOneIsEncodedAnew)
{
    const PictureCase first{"first", 40, 30, 40, [](int x, int y) { return (x + y) % 3 ? 0x203040FFu : 0xF0E0D0FFu; },
                            indexed, 1};
    std::vector<std::uint32_t> pixels = pixels_of(first);
    platform::PngEncoder encoder;
    const auto first_bytes = encoder.encode({pixels.data(), 40, 30, 40});
    const std::vector<std::uint8_t> first_file(first_bytes.begin(), first_bytes.end());

    const std::vector<std::uint32_t> copy = pixels;  // equal pixels elsewhere in memory
    const auto again = encoder.encode({copy.data(), 40, 30, 40});
    EXPECT_EQ(std::vector<std::uint8_t>(again.begin(), again.end()), first_file);

    pixels[40 * 29 + 39] = 0x00FF00FFu;  // the last pixel alone
    PictureCase changed = first;
    changed.colour = [&](int x, int y) { return pixels[y * 40 + x]; };
    expect_round_trip(encoder.encode({pixels.data(), 40, 30, 40}), changed);

    // The file encoded last stays at hand until the next picture.
    EXPECT_NE(std::vector<std::uint8_t>(encoder.last_file().begin(), encoder.last_file().end()), first_file);
    const auto told = encoder.encode({copy.data(), 40, 30, 40});
    EXPECT_EQ(std::vector<std::uint8_t>(told.begin(), told.end()), first_file);
    EXPECT_EQ(told.data(), encoder.last_file().data());
    // and nothing kept stands in for a picture: the changed one again is encoded as it is.
    expect_round_trip(encoder.encode({pixels.data(), 40, 30, 40}), changed);

    // The same words as another shape are another picture.
    PictureCase reshaped = changed;
    reshaped.width = 30;
    reshaped.height = 40;
    reshaped.stride = 30;
    reshaped.colour = [&](int x, int y) { return pixels[y * 30 + x]; };
    expect_round_trip(encoder.encode({pixels.data(), 30, 40, 30}), reshaped);
}

// A file at the name is written over whole, none of its old bytes left after the new ones; a
// device at the name is written through and stays.
TEST(PngFile, AFileThereIsWrittenOverWholeAndADeviceStays)
{
    ScratchFolder scratch;
    const auto file = scratch / "picture.png";
    const PictureCase large{"large", 300, 200, 300, [](int x, int y) { return distinct(x, y, 300); }, rgb, 8};
    const PictureCase small{"small", 3, 2, 3, [](int x, int) { return x ? 0x102030FFu : 0x405060FFu; }, indexed, 1};
    platform::PngEncoder encoder;
    const std::vector<std::uint32_t> large_pixels = pixels_of(large), small_pixels = pixels_of(small);
    platform::write_png_file(file, encoder.encode({large_pixels.data(), 300, 200, 300}));
    const auto small_bytes = encoder.encode({small_pixels.data(), 3, 2, 3});
    platform::write_png_file(file, small_bytes);
    EXPECT_EQ(std::filesystem::file_size(file), small_bytes.size());
    EXPECT_EQ(platform::read_png(file).width, 3);

    EXPECT_NO_THROW(platform::write_png_file("/dev/null", small_bytes));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(PngEncoder, APictureWithoutPixelsIsRefused)
{
    platform::PngEncoder encoder;
    const std::uint32_t pixel = 0;
    EXPECT_THROW(encoder.encode({&pixel, 0, 1, 1}), platform::PngError);
    EXPECT_THROW(encoder.encode({&pixel, 1, 0, 1}), platform::PngError);
}

}  // namespace
