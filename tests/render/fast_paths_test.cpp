// The renderer's short cuts against the plain rule: narrow opaque rectangles stored a word or a
// pair at a time, and glyph masks drawn by selection or as runs of ink.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "owned_canvas.hpp"
#include "render/canvas.hpp"

namespace {

using test_support::OwnedCanvas;

// round((source x alpha + canvas x (255 - alpha)) / 255) per channel; alpha as if the source's were 255.
std::uint32_t blended(std::uint32_t pixel, std::uint32_t colour)
{
    const std::uint32_t alpha = colour & 0xFFu;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t source = shift == 0 ? 255 : (colour >> shift) & 0xFFu;
        const std::uint32_t canvas = (pixel >> shift) & 0xFFu;
        result |= ((2 * (source * alpha + canvas * (255 - alpha)) + 255) / 510) << shift;
    }
    return result;
}

// A canvas whose pixels all differ, so a pixel written by mistake shows.
struct PatternedCanvas : OwnedCanvas {
    PatternedCanvas(int width, int height) : OwnedCanvas(width, height, 0)
    {
        for (std::size_t k = 0; k < pixels.size(); ++k) pixels[k] = 0x01020304u * std::uint32_t(k + 1) | 0xFFu;
    }
};

struct Block {
    int x, y, w, h;
};

// Widths 1 to `widest`, flush with every edge, over every edge, and inside.
std::vector<Block> blocks_around_the_edges(int width, int height, int widest)
{
    std::vector<Block> blocks;
    for (int w = 1; w <= widest; ++w)
        for (int h = 1; h <= 3; ++h)
            for (const int x : {-w + 1, -1, 0, 3, width - w, width - w + 1, width - 1})
                for (const int y : {-h + 1, 0, 2, height - h, height - 1}) blocks.push_back({x, y, w, h});
    return blocks;
}

// Every pixel of the block on the canvas becomes the plain rule's blend, every other stays.
void expect_plain_rule(int width, int height, int widest, std::initializer_list<std::uint32_t> colours)
{
    for (const std::uint32_t colour : colours) {
        for (const Block& block : blocks_around_the_edges(width, height, widest)) {
            PatternedCanvas target(width, height);
            const std::vector<std::uint32_t> before = target.pixels;
            platform::fill_rect(target.canvas, block.x, block.y, block.w, block.h, colour);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool inside = x >= block.x && x < block.x + block.w && y >= block.y && y < block.y + block.h;
                    const std::uint32_t old = before[y * width + x];
                    ASSERT_EQ(target.canvas.at(x, y), inside ? blended(old, colour) : old)
                        << "colour " << std::hex << colour << std::dec << " block " << block.x << "," << block.y << " "
                        << block.w << "x" << block.h << " pixel " << x << "," << y;
                }
        }
    }
}

// The narrow path ends at 4 pixels.
TEST(FillRectPaths, EveryWidthAtEveryEdgeMatchesThePlainRule)
{
    expect_plain_rule(13, 7, 6, {0x336699FFu, 0xC0FFEE80u, 0x12345601u});
}

// Opaque rows of 4 to 8 and of 9 to 16 pixels take fixed overlapping stores; wider ones a loop.
TEST(FillRectPaths, OpaqueRowsOfEveryWidthToEighteenMatchThePlainRule) { expect_plain_rule(23, 5, 18, {0x336699FFu}); }

// On a canvas with a DrawnArea the inline path takes only blocks inside the one marked last (here
// a frame drawn just before, as the game draws a thumbnail's frame): blocks across its edges, and
// far off it, are drawn by the plain rule and marked all the same. One frame ends on a tile's
// edge, the other in the canvas's corner.
TEST(FillRectPaths, NarrowBlocksAroundTheBlockMarkedLastAreDrawnAndMarked)
{
    constexpr int width = 40, height = 20;
    constexpr std::uint32_t frame_colour = 0x102030FFu, ink = 0xC0FFEEFFu;
    for (const Block& frame : {Block{8, 8, 8, 8}, Block{32, 12, 8, 8}}) {
        std::vector<Block> blocks = {{INT_MAX - 1, frame.y, 4, 2},
                                     {frame.x, INT_MAX - 1, 2, 4},
                                     {frame.x, frame.y, 2, INT_MAX},
                                     {frame.x, frame.y, INT_MIN, 2},
                                     {frame.x, frame.y, 2, INT_MIN}};
        for (int w = 1; w <= 5; ++w)
            for (int h = 1; h <= 5; ++h)
                for (const int x : {frame.x - w + 1, frame.x, frame.x + frame.w - w, frame.x + frame.w - w + 1})
                    for (const int y : {frame.y - h + 1, frame.y, frame.y + frame.h - h, frame.y + frame.h - h + 1})
                        blocks.push_back({x, y, w, h});
        for (const Block& block : blocks) {
            PatternedCanvas target(width, height);
            platform::DrawnArea drawn(width, height);
            drawn.filled(0);
            target.canvas.drawn = &drawn;
            platform::fill_rect(target.canvas, frame.x, frame.y, frame.w, frame.h, frame_colour);
            const std::vector<std::uint32_t> before = target.pixels;
            platform::fill_rect(target.canvas, block.x, block.y, block.w, block.h, ink);
            std::vector<bool> marked(target.pixels.size(), false);
            drawn.for_each_run(nullptr, [&](int row, int x0, int x1) {
                for (int x = x0; x < x1; ++x) marked[row * width + x] = true;
            });
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool inside = x >= block.x && std::int64_t{x} < std::int64_t{block.x} + block.w &&
                                        y >= block.y && std::int64_t{y} < std::int64_t{block.y} + block.h;
                    ASSERT_EQ(target.canvas.at(x, y), inside ? ink : before[y * width + x])
                        << "block " << block.x << "," << block.y << " " << block.w << "x" << block.h << " pixel " << x
                        << "," << y;
                    ASSERT_TRUE(marked[y * width + x] || !inside)
                        << "block " << block.x << "," << block.y << " " << block.w << "x" << block.h << " pixel " << x
                        << "," << y << " not marked";
                }
        }
    }
}

// A mask of 0 and 255 with runs of every length, empty rows and a full row.
std::vector<std::uint8_t> pixel_font_mask(int width, int height)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> values(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[y * width + x] = y == 1 ? 0 : y == 2 ? 255 : (random() % 3 == 0 ? 0 : 255);
    return values;
}

// The same mask three ways: as runs of ink, as a full-or-empty mask, and as any mask.
TEST(BlendCoveragePaths, RunsSelectionAndBlendingDrawTheSame)
{
    constexpr int width = 23, height = 9;
    const std::vector<std::uint8_t> values = pixel_font_mask(width, height);
    ASSERT_TRUE(platform::only_full_or_empty(values));
    const std::vector<platform::InkRun> runs = platform::find_ink_runs(values, width);
    const platform::CoverageMask as_runs{values.data(), width, height, true, runs.data(), runs.size()};
    const platform::CoverageMask as_selection{values.data(), width, height, true};
    const platform::CoverageMask as_any{values.data(), width, height};
    for (const std::uint32_t colour : {0xFFEE00FFu, 0x00AAFF7Fu}) {
        for (const auto& [x, y] : {std::pair{4, 3}, std::pair{0, 0}, std::pair{-7, 2}, std::pair{20, -3},
                                   std::pair{30, 10}, std::pair{-2, 12}, std::pair{9, 13}}) {
            PatternedCanvas drawn_as_any(40, 20);
            platform::blend_coverage(drawn_as_any.canvas, x, y, as_any, colour);
            for (const platform::CoverageMask* mask : {&as_runs, &as_selection}) {
                PatternedCanvas target(40, 20);
                platform::blend_coverage(target.canvas, x, y, *mask, colour);
                ASSERT_EQ(target.pixels, drawn_as_any.pixels) << (mask == &as_runs ? "runs" : "selection") << " at "
                                                              << x << "," << y << " colour " << std::hex << colour;
            }
        }
    }
}

TEST(InkRuns, CoverEveryFullValueOnceAndNothingElse)
{
    constexpr int width = 23, height = 9;
    const std::vector<std::uint8_t> values = pixel_font_mask(width, height);
    std::vector<std::uint8_t> painted(values.size(), 0);
    for (const platform::InkRun& run : platform::find_ink_runs(values, width))
        for (int k = 0; k < run.length; ++k) ++painted[run.row * width + run.x + k];
    for (std::size_t k = 0; k < values.size(); ++k) ASSERT_EQ(painted[k], values[k] == 255 ? 1 : 0) << k;
}

TEST(OnlyFullOrEmpty, OneGreyValueIsEnoughToSayNo)
{
    EXPECT_TRUE(platform::only_full_or_empty({0, 255, 255, 0}));
    EXPECT_TRUE(platform::only_full_or_empty({}));
    EXPECT_FALSE(platform::only_full_or_empty({0, 255, 254, 0}));
    EXPECT_FALSE(platform::only_full_or_empty({1}));
}

}  // namespace
