// The handheld canvas as the page's RGBA bytes: where each screen goes, and the byte order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "web/page_frame.hpp"

namespace {

using platform::Canvas;
using platform::PageFrame;

std::array<std::uint8_t, 4> bytes_at(const PageFrame& frame, int x, int y)
{
    const std::uint8_t* pixel = frame.bytes() + 4 * (y * PageFrame::width + x);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(PageFrame, PutsTheScreensInPlaceAsBytesRedGreenBlueAlpha)
{
    std::vector<std::uint32_t> top_pixels(400 * 240, 0x112233FFu);
    std::vector<std::uint32_t> bottom_pixels(320 * 240, 0x445566FFu);
    top_pixels[0] = 0xA1B2C3D4u;
    bottom_pixels[319 + 239 * 320] = 0x0102037Fu;
    PageFrame frame;
    frame.compose(Canvas{top_pixels.data(), 400, 240}, Canvas{bottom_pixels.data(), 320, 240});

    using Bytes = std::array<std::uint8_t, 4>;
    EXPECT_EQ(bytes_at(frame, 0, 0), (Bytes{0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(bytes_at(frame, 399, 239), (Bytes{0x11, 0x22, 0x33, 0xFF}));
    EXPECT_EQ(bytes_at(frame, 40, 240), (Bytes{0x44, 0x55, 0x66, 0xFF}));
    EXPECT_EQ(bytes_at(frame, 359, 479), (Bytes{0x01, 0x02, 0x03, 0x7F}));
    // The strips beside the bottom screen are opaque black.
    for (const auto [x, y] : {std::array{0, 240}, std::array{39, 479}, std::array{360, 240}, std::array{399, 479}}) {
        EXPECT_EQ(bytes_at(frame, x, y), (Bytes{0, 0, 0, 0xFF})) << x << ',' << y;
    }
}

// After the first frame, only the smallest block holding what differs is converted and put (images
// without a drawn area are compared row by row); an equal frame, nothing.
TEST(PageFrame, ConvertsOnlyTheBlockThatChanged)
{
    std::vector<std::uint32_t> top_pixels(400 * 240, 0x112233FFu);
    std::vector<std::uint32_t> bottom_pixels(320 * 240, 0x445566FFu);
    const Canvas top{top_pixels.data(), 400, 240};
    const Canvas bottom{bottom_pixels.data(), 320, 240};
    PageFrame frame;
    EXPECT_EQ(frame.compose(top, bottom), (platform::CanvasArea{0, 0, 400, 480}));
    EXPECT_EQ(frame.compose(top, bottom), std::nullopt);

    top_pixels[5 + 200 * 400] = 0xA0B0C0FFu;
    bottom_pixels[7 + 10 * 320] = 0x0A0B0CFFu;  // handheld row 250
    EXPECT_EQ(frame.compose(top, bottom), (platform::CanvasArea{5, 200, 48, 251}));
    using Bytes = std::array<std::uint8_t, 4>;
    EXPECT_EQ(bytes_at(frame, 5, 200), (Bytes{0xA0, 0xB0, 0xC0, 0xFF}));
    EXPECT_EQ(bytes_at(frame, 47, 250), (Bytes{0x0A, 0x0B, 0x0C, 0xFF}));
    EXPECT_EQ(bytes_at(frame, 5, 199), (Bytes{0x11, 0x22, 0x33, 0xFF})) << "rows outside keep what they held";
    EXPECT_EQ(bytes_at(frame, 47, 251), (Bytes{0x44, 0x55, 0x66, 0xFF}));
    EXPECT_EQ(bytes_at(frame, 48, 250), (Bytes{0x44, 0x55, 0x66, 0xFF})) << "columns outside too";
    EXPECT_EQ(frame.compose(top, bottom), std::nullopt);

    bottom_pixels[7 + 10 * 320] = 0x445566FFu;  // back as it was: that pixel only
    EXPECT_EQ(frame.compose(top, bottom), (platform::CanvasArea{47, 250, 48, 251}));
    EXPECT_EQ(bytes_at(frame, 47, 250), (Bytes{0x44, 0x55, 0x66, 0xFF}));
}

}  // namespace
