// The sf2d_ textures: creation, filling from RGBA bytes, pixel read-back, null handling.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "render/textures.hpp"
#include "sf2d.h"

// Allocation failure is tested for real: under AddressSanitizer, a refused allocation must return
// null as it does without it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// Bytes R, G, B, A of a w x h image, every byte distinct from its neighbours.
std::vector<std::uint8_t> numbered_pixels(int w, int h)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4);
    // Gives 1, 8, 15, 22 and so on, modulo 256. As 7 is odd, the values repeat only after 256
    // bytes, or 64 pixels; the images compared through word_at are smaller, so a pixel read from
    // the wrong place differs.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

// The word sf2d_get_pixel should return for pixel (x, y), where w is the width of the byte image
// and not that of the texture it was copied to.
std::uint32_t word_at(const std::vector<std::uint8_t>& bytes, int w, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    // Bytes are promoted to int before a shift, and one of 128 or more moved up by 24 would not
    // fit there, so the last is widened to unsigned first.
    return bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | std::uint32_t{bytes[i + 3]} << 24;
}

TEST(Texture, ReadsBytesRGBAAsALittleEndianWord)
{
    sf2d_texture* texture = sf2d_create_texture(1, 1, TEXFMT_RGBA8, SF2D_PLACE_RAM);
    ASSERT_NE(texture, nullptr);
    const std::uint8_t pixel[] = {0x11, 0x22, 0x33, 0x44};
    sf2d_fill_texture_from_RGBA8(texture, pixel, 1, 1);
    // Alpha is the top byte here, unlike in the colours given to sf2d_draw_rectangle, which hold
    // it in the lowest.
    EXPECT_EQ(sf2d_get_pixel(texture, 0, 0), 0x44332211u);
    sf2d_free_texture(texture);
}

TEST(Texture, IsZeroFilledEvenOnReusedMemory)
{
    const std::vector<std::uint8_t> bytes = numbered_pixels(16, 16);
    // Filled and freed only to leave non-zero bytes behind: a request of the same size is likely
    // to get that memory back.
    sf2d_texture* earlier = sf2d_create_texture(16, 16, TEXFMT_RGBA8, SF2D_PLACE_RAM);
    sf2d_fill_texture_from_RGBA8(earlier, bytes.data(), 16, 16);
    sf2d_free_texture(earlier);

    sf2d_texture* texture = sf2d_create_texture(16, 16, TEXFMT_RGBA8, SF2D_PLACE_RAM);
    ASSERT_NE(texture, nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(sf2d_get_pixel(texture, x, y), 0u) << x << "," << y;
    sf2d_free_texture(texture);
}

TEST(Texture, FillThenTileKeepsEveryPixel)
{
    const std::vector<std::uint8_t> bytes = numbered_pixels(5, 3);
    sf2d_texture* texture = sf2d_create_texture(5, 3, TEXFMT_RGBA8, SF2D_PLACE_RAM);
    sf2d_fill_texture_from_RGBA8(texture, bytes.data(), 5, 3);
    // Whatever order the pixels are stored in afterwards, reading by x and y must give the same
    // values. 5 x 3 also tries sizes that are no power of two.
    sf2d_texture_tile32(texture);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(sf2d_get_pixel(texture, x, y), word_at(bytes, 5, x, y));
    sf2d_free_texture(texture);
}

TEST(Texture, FillIsClippedToTheTexture)
{
    struct Case {
        int data_w, data_h;
    };
    // Data larger both ways, smaller both ways, and narrower but taller than the 4 x 3 texture.
    // With data 7 wide, texture pixel (0, 1) must come from byte 28, not 16: rows advance by the
    // data's width.
    for (const Case c : {Case{7, 5}, Case{2, 2}, Case{3, 6}}) {
        const std::vector<std::uint8_t> bytes = numbered_pixels(c.data_w, c.data_h);
        sf2d_texture* texture = sf2d_create_texture(4, 3, TEXFMT_RGBA8, SF2D_PLACE_RAM);
        sf2d_fill_texture_from_RGBA8(texture, bytes.data(), c.data_w, c.data_h);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool filled = x < c.data_w && y < c.data_h;
                // Pixels the data does not reach keep the zero they were created with.
                EXPECT_EQ(sf2d_get_pixel(texture, x, y), filled ? word_at(bytes, c.data_w, x, y) : 0u)
                    << c.data_w << "x" << c.data_h << " at " << x << "," << y;
            }
        sf2d_free_texture(texture);
    }
}

TEST(Texture, ReadsZeroOutside)
{
    const std::vector<std::uint8_t> bytes = numbered_pixels(3, 2);
    sf2d_texture* texture = sf2d_create_texture(3, 2, TEXFMT_RGBA8, SF2D_PLACE_RAM);
    sf2d_fill_texture_from_RGBA8(texture, bytes.data(), 3, 2);
    // One step past each side. Without a check on x, (3, 0) would land on index 3, which is pixel
    // (0, 1) and not zero.
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 2}})
        EXPECT_EQ(sf2d_get_pixel(texture, x, y), 0u) << x << "," << y;
    sf2d_free_texture(texture);
}

TEST(Texture, CreateGivesNullForEmptyOrImpossibleSizes)
{
    // The last pair would need 2^62 bytes: the product overflows an int, and as a 64-bit size it
    // is one the allocator must refuse.
    for (const auto& [w, h] :
         {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}, std::pair{4, -8}, std::pair{1 << 30, 1 << 30}})
        EXPECT_EQ(sf2d_create_texture(w, h, TEXFMT_RGBA8, SF2D_PLACE_RAM), nullptr) << w << "x" << h;
}

// 2^15 x 2^15 pixels are 2^32 bytes: 0 in a 32-bit size_t, where a wrapped count would give a
// texture of no bytes that the first fill overruns. Under a limit of one byte less (the most a
// 32-bit size_t holds) it is refused on every target, and so is one pixel more than the limit.
TEST(Texture, CreateCountsBytesPastA32BitSize)
{
    constexpr std::uint64_t four_gibibytes = std::uint64_t{1} << 32;
    platform::limit_texture_memory(
        static_cast<std::size_t>(std::min<std::uint64_t>(four_gibibytes - 1, std::numeric_limits<std::size_t>::max())));
    for (const auto& [w, h] : {std::pair{1 << 15, 1 << 15}, std::pair{1 << 16, 1 << 14}, std::pair{(1 << 30) + 1, 4}})
        EXPECT_EQ(sf2d_create_texture(w, h, TEXFMT_RGBA8, SF2D_PLACE_RAM), nullptr) << w << "x" << h;
    platform::limit_texture_memory(64);
    sf2d_texture* fits = sf2d_create_texture(4, 4, TEXFMT_RGBA8, SF2D_PLACE_RAM);
    EXPECT_NE(fits, nullptr);
    EXPECT_EQ(sf2d_create_texture(4, 5, TEXFMT_RGBA8, SF2D_PLACE_RAM), nullptr);
    sf2d_free_texture(fits);
    platform::limit_texture_memory(std::numeric_limits<std::size_t>::max());
}

// The calls without a result only have to return; a read gives 0, as it does outside a texture.
TEST(Texture, NullTexturesAreIgnored)
{
    const std::uint8_t pixel[] = {1, 2, 3, 4};
    sf2d_fill_texture_from_RGBA8(nullptr, pixel, 1, 1);
    sf2d_texture_tile32(nullptr);
    EXPECT_EQ(sf2d_get_pixel(nullptr, 0, 0), 0u);
    sf2d_free_texture(nullptr);
}

}  // namespace
