// Blending and clipping on a plain Canvas: the rectangle formula, clip edges, glyph coverage.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "owned_canvas.hpp"
#include "render/canvas.hpp"

namespace {

using test_support::OwnedCanvas;

// Paints small canvases with fill_rect, clear and blend_coverage and compares the pixels with
// values worked out here in integer arithmetic. A colour is one 32-bit word with red in the top
// byte and alpha in the lowest, so a shift of 0 reads the alpha. The tests write and read single
// pixels through the canvas or walk the whole pixel store behind it. Each test builds its own
// targets, so they can run in any order.
std::uint32_t channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// Nothing is masked here, so each argument must already lie in 0..255 or it spills into the
// channel above.
std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return r << 24 | g << 16 | b << 8 | a;
}

// round((source x alpha + canvas x (255 - alpha)) / 255); a sum never lands on a half.
std::uint32_t expected_blend(std::uint32_t source, std::uint32_t canvas, std::uint32_t alpha)
{
    // Doubling and adding 255 before dividing by 510 rounds to nearest without fractions. Source 3
    // over canvas 0 at alpha 128 is 384 / 255, about 1.5: (768 + 255) / 510 gives 2, where plain
    // division gives 1.
    return (2 * (source * alpha + canvas * (255 - alpha)) + 255) / 510;
}

TEST(FillRect, BlendsEveryChannelByTheFormulaForEveryAlpha)
{
    // One pixel per canvas value 0..255 (a different one in each channel), every source, every alpha.
    OwnedCanvas target(256, 1, 0);
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        // Steps of 3 keep the run short and still reach both ends, 0 and 255.
        for (std::uint32_t source = 0; source < 256; source += 3) {
            // The fill blends in place, so the canvas values are laid down again before each
            // colour.
            for (std::uint32_t value = 0; value < 256; ++value)
                target.canvas.at(int(value), 0) = rgba(value, 255 - value, value ^ 0x5A, value);
            const std::uint32_t colour = rgba(source, 255 - source, (source * 7) & 0xFF, alpha);
            platform::fill_rect(target.canvas, 0, 0, 256, 1, colour);
            for (std::uint32_t value = 0; value < 256; ++value) {
                const std::uint32_t pixel = target.canvas.at(int(value), 0);
                // The alpha channel blends as if its source were 255: a fill at alpha 128 over
                // canvas alpha 0 leaves 128.
                const std::uint32_t want =
                    rgba(expected_blend(source, value, alpha), expected_blend(255 - source, 255 - value, alpha),
                         expected_blend((source * 7) & 0xFF, value ^ 0x5A, alpha), expected_blend(255, value, alpha));
                ASSERT_EQ(pixel, want) << "alpha " << alpha << " source " << source << " canvas " << value;
            }
        }
    }
}

TEST(FillRect, OpaqueReplacesHalfMixesZeroKeeps)
{
    struct Case {
        std::uint32_t canvas, colour, result;
    };
    // The last row starts from a transparent canvas: a fill at alpha 0 must leave its colour bytes
    // and its zero alpha as they were.
    const Case cases[] = {
        {0x123456FFu, 0xA1B2C3FFu, 0xA1B2C3FFu},  // opaque: the colour word itself
        {0x000000FFu, 0xFFFFFF80u, 0x808080FFu},  // half: 255 x 128 / 255 = 128, canvas stays opaque
        {0xFF0000FFu, 0x0000FF80u, 0x7F0080FFu},  // half: 255 x 127 / 255 = 127 of the old red
        {0x123456FFu, 0xFFFFFF00u, 0x123456FFu},  // alpha 0: nothing changes
        {0x12345600u, 0xFFFFFF00u, 0x12345600u},
    };
    for (const Case& c : cases) {
        OwnedCanvas target(2, 2, c.canvas);
        platform::fill_rect(target.canvas, 0, 0, 2, 2, c.colour);
        for (std::uint32_t pixel : target.pixels) EXPECT_EQ(pixel, c.result) << std::hex << c.colour;
    }
}

TEST(FillRect, KeepsOpaqueCanvasOpaqueAtEveryAlpha)
{
    OwnedCanvas target(1, 1, 0x336699FFu);
    for (std::uint32_t alpha = 1; alpha < 255; ++alpha) {
        platform::fill_rect(target.canvas, 0, 0, 1, 1, 0xC0FFEE00u | alpha);
        // 255 x alpha + 255 x (255 - alpha) is 255 x 255 at any alpha, so a correctly rounded
        // blend has to give exactly 255.
        ASSERT_EQ(channel(target.pixels[0], 0), 255u) << alpha;
    }
}

// Sizes may be zero or negative. The name becomes part of the test's name, so it must be unique
// and use only letters, digits and underscores.
struct ClipCase {
    const char* name;
    int x, y, w, h;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ClipCase.
void PrintTo(const ClipCase& rect, std::ostream* out)
{
    *out << rect.name << " (" << rect.x << ", " << rect.y << ", " << rect.w << " x " << rect.h << ")";
}

class FillRectClipping : public testing::TestWithParam<ClipCase> {};

// Paints exactly the pixels of the rectangle that lie on a 10 x 8 canvas, and nothing else.
TEST_P(FillRectClipping, PaintsOnlyTheOnCanvasPart)
{
    const ClipCase& rect = GetParam();
    // Both colours are opaque, so a painted pixel equals ink exactly, with no blending to allow
    // for.
    constexpr std::uint32_t paper = 0x000000FFu, ink = 0xFFFFFFFFu;
    OwnedCanvas target(10, 8, paper);
    platform::fill_rect(target.canvas, rect.x, rect.y, rect.w, rect.h, ink);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The far edge is summed in 64 bits because 3 + INT_MAX overflows an int. A negative
            // width needs no special case: x = 5 with w = -3 asks for x >= 5 and x < 2, which no
            // pixel meets.
            const bool inside = x >= rect.x && std::int64_t{x} < std::int64_t{rect.x} + rect.w && y >= rect.y &&
                                std::int64_t{y} < std::int64_t{rect.y} + rect.h;
            ASSERT_EQ(target.canvas.at(x, y), inside ? ink : paper) << "pixel " << x << "," << y;
        }
    }
}

// The two huge rectangles on the left differ by where they end: INT_MIN + INT_MAX is -1, so
// nothing is painted, while starting 2 further right ends at 1 and paints column 0 alone.
INSTANTIATE_TEST_SUITE_P(Edges, FillRectClipping,
                         testing::Values(ClipCase{"inside", 2, 3, 4, 2}, ClipCase{"off_left", -3, 1, 5, 2},
                                         ClipCase{"off_right", 7, 1, 9, 2}, ClipCase{"off_top", 1, -4, 3, 6},
                                         ClipCase{"off_bottom", 1, 6, 3, 9}, ClipCase{"covers_all", -5, -5, 30, 30},
                                         ClipCase{"left_of", -4, 1, 4, 2}, ClipCase{"right_of", 10, 1, 4, 2},
                                         ClipCase{"above", 1, -3, 2, 3}, ClipCase{"below", 1, 8, 2, 3},
                                         ClipCase{"zero_width", 2, 2, 0, 3}, ClipCase{"zero_height", 2, 2, 3, 0},
                                         ClipCase{"negative_width", 5, 2, -3, 3},
                                         ClipCase{"negative_height", 2, 5, 3, -3},
                                         ClipCase{"huge_size", 3, 2, INT_MAX, INT_MAX},
                                         ClipCase{"huge_far_left", INT_MIN, 0, INT_MAX, 2},
                                         ClipCase{"huge_reaching_in", INT_MIN + 2, 0, INT_MAX, 2},
                                         ClipCase{"huge_position", INT_MAX, INT_MAX, INT_MAX, INT_MAX}),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(Clear, FillsEveryPixelUnblended)
{
    OwnedCanvas target(5, 3, 0x123456FFu);
    // The colour has alpha 0, so a clear that blended would leave the old pixels and fail.
    platform::clear(target.canvas, 0xABCDEF00u);
    for (std::uint32_t pixel : target.pixels) EXPECT_EQ(pixel, 0xABCDEF00u);
}

TEST(BlendCoverage, ScalesTheAlphaByCoverage)
{
    const std::uint8_t coverage[] = {0, 51, 128, 255};
    OwnedCanvas target(4, 1, 0x000000FFu);
    platform::blend_coverage(target.canvas, 0, 0, {coverage, 4, 1}, 0xFF000080u);  // red at alpha 128
    for (int x = 0; x < 4; ++x) {
        // Coverage scales the alpha first, rounded to nearest, and the blend then rounds again.
        // Coverage 51 gives (2 x 128 x 51 + 255) / 510 = 26.
        const std::uint32_t opacity = (2 * 128 * coverage[x] + 255) / 510;
        EXPECT_EQ(target.canvas.at(x, 0), rgba(expected_blend(255, 0, opacity), 0, 0, 255)) << x;
    }
}

TEST(BlendCoverage, ClipsAndKeepsTheMaskAligned)
{
    // Each mask value is distinct, so a shifted read shows up.
    std::vector<std::uint8_t> coverage(5 * 4);
    // The values run from 10 to 238: they fit a byte, and none is 0, so a skipped mask pixel
    // differs from a painted one.
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = std::uint8_t(10 + i * 12);
    const platform::CoverageMask mask{coverage.data(), 5, 4};
    // In turn: cut at the left and top, cut at the right, just off the left edge, just below the
    // canvas.
    for (const auto& [x, y] : {std::pair{-2, -1}, std::pair{1, 2}, std::pair{-5, 0}, std::pair{0, 6}}) {
        OwnedCanvas target(4, 6, 0x000000FFu);
        platform::blend_coverage(target.canvas, x, y, mask, 0xFFFFFFFFu);
        for (int py = 0; py < 6; ++py) {
            for (int px = 0; px < 4; ++px) {
                const int mx = px - x, my = py - y;
                const bool on_mask = mx >= 0 && mx < 5 && my >= 0 && my < 4;
                // Opaque white over black turns each channel into the coverage value itself, so
                // the canvas reads back as a copy of the mask.
                const std::uint32_t grey = on_mask ? coverage[my * 5 + mx] : 0;
                ASSERT_EQ(target.canvas.at(px, py), rgba(grey, grey, grey, 255))
                    << "mask at " << x << "," << y << " pixel " << px << "," << py;
            }
        }
    }
}

}  // namespace
