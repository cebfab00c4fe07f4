// What a canvas remembers of where it was drawn on, and the screens' partial clears built on it:
// whatever was drawn, a frame must start from the clear colour exactly as after a full clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "owned_canvas.hpp"
#include "render/canvas.hpp"
#include "render/screens.hpp"
#include "sf2d.h"
#include "system/host.hpp"

namespace {

using platform::DrawnArea;
using test_support::OwnedCanvas;

struct Block {
    int x0, y0, x1, y1;
};

// How often for_each_run visits each pixel of a width x height canvas.
std::vector<int> visits(const DrawnArea& area, const DrawnArea* also, int width, int height)
{
    std::vector<int> count(static_cast<std::size_t>(width) * height, 0);
    area.for_each_run(also, [&](int row, int x0, int x1) {
        EXPECT_TRUE(row >= 0 && row < height && x0 >= 0 && x0 < x1 && x1 <= width) << row << ": " << x0 << ".." << x1;
        for (int x = x0; x < x1; ++x) ++count[row * width + x];
    });
    return count;
}

bool covers(const std::vector<int>& count, int width, const Block& block)
{
    for (int y = block.y0; y < block.y1; ++y)
        for (int x = block.x0; x < block.x1; ++x)
            if (count[y * width + x] == 0) return false;
    return true;
}

// Wider than one word of tiles (64 x 8 pixels) and not a whole number of tiles either way.
constexpr int wide = 1037, tall = 45;

TEST(DrawnArea, VisitsWhatWasMarkedOnceAndStaysWithinItsTiles)
{
    const std::vector<Block> blocks = {
        {0, 0, 1, 1},         {3, 3, 5, 4}, {500, 10, 530, 12},  // across the first word's end
        {1030, 40, 1037, 45},                                    // the last, partial tiles
        {6, 6, 7, 7},                                            // inside the block marked just before it
        {100, 20, 101, 45},
    };
    DrawnArea area(wide, tall);
    for (const Block& block : blocks) area.mark(block.x0, block.y0, block.x1, block.y1);
    const std::vector<int> count = visits(area, nullptr, wide, tall);
    for (const Block& block : blocks) EXPECT_TRUE(covers(count, wide, block)) << block.x0 << "," << block.y0;
    for (std::size_t k = 0; k < count.size(); ++k) {
        ASSERT_LE(count[k], 1) << "pixel " << k % wide << "," << k / wide << " visited twice";
        if (count[k] == 0) continue;
        // Every visited pixel shares an 8 x 8 tile with a marked one.
        const int x = int(k % wide), y = int(k / wide);
        bool near_a_block = false;
        for (const Block& block : blocks)
            near_a_block |= x / 8 >= block.x0 / 8 && x / 8 <= (block.x1 - 1) / 8 && y / 8 >= block.y0 / 8 &&
                            y / 8 <= (block.y1 - 1) / 8;
        ASSERT_TRUE(near_a_block) << "pixel " << x << "," << y;
    }
}

TEST(DrawnArea, JoinsTwoAreasAndForgetsOnFill)
{
    DrawnArea first(wide, tall), second(wide, tall);
    first.mark(10, 10, 20, 12);
    second.mark(15, 11, 600, 30);
    const std::vector<int> count = visits(first, &second, wide, tall);
    EXPECT_TRUE(covers(count, wide, {10, 10, 20, 12}));
    EXPECT_TRUE(covers(count, wide, {15, 11, 600, 30}));
    EXPECT_LE(*std::max_element(count.begin(), count.end()), 1);

    EXPECT_FALSE(first.fill_known());
    first.filled(0x123456FFu);
    EXPECT_TRUE(first.holds(0x123456FFu));
    EXPECT_FALSE(first.holds(0x123457FFu));
    const std::vector<int> after = visits(first, nullptr, wide, tall);
    EXPECT_EQ(std::count(after.begin(), after.end(), 1), 0);
    first.mark(12, 12, 13, 13);  // the block marked before the fill is no short cut any more
    EXPECT_TRUE(covers(visits(first, nullptr, wide, tall), wide, {12, 12, 13, 13}));
}

TEST(DrawnArea, ClearRefillsOnlyWhatWasDrawnAndKnowsWhenItMustFillAll)
{
    constexpr std::uint32_t paper = 0x101010FFu, ink = 0xF0F0F0FFu;
    OwnedCanvas target(70, 30, 0);
    DrawnArea area(70, 30);
    target.canvas.drawn = &area;
    platform::clear(target.canvas, paper);
    platform::fill_rect(target.canvas, 5, 5, 30, 3, ink);
    const std::uint8_t coverage[] = {255, 0, 128, 255};
    platform::blend_coverage(target.canvas, 60, 25, {coverage, 2, 2}, ink);
    target.pixels[69] = ink;  // written behind the area's back: a clear to the same colour leaves it
    platform::clear(target.canvas, paper);
    for (std::size_t k = 0; k < target.pixels.size(); ++k) ASSERT_EQ(target.pixels[k], k == 69 ? ink : paper) << k;
    platform::clear(target.canvas, ink);  // another colour: everything
    for (const std::uint32_t pixel : target.pixels) ASSERT_EQ(pixel, ink);
}

// Keeps the screens' stored images the way a plain renderer would: full clears, same draws.
class FullClearModel {
public:
    FullClearModel() : screens_{OwnedCanvas(400, 240, 0x000000FFu), OwnedCanvas(320, 240, 0x000000FFu)} {}

    void start(gfxScreen_t screen, std::uint32_t clear_colour)
    {
        surfaces_[screen].assign(screens_[screen].pixels.size(), clear_colour | 0xFFu);
    }
    void draw(gfxScreen_t screen, int x, int y, int w, int h, std::uint32_t colour)
    {
        platform::Canvas surface{surfaces_[screen].data(), screens_[screen].canvas.width, 240};
        platform::fill_rect(surface, x, y, w, h, colour);
    }
    void end(gfxScreen_t screen) { screens_[screen].pixels = surfaces_[screen]; }
    const std::vector<std::uint32_t>& stored(gfxScreen_t screen) const { return screens_[screen].pixels; }

private:
    OwnedCanvas screens_[2];
    std::vector<std::uint32_t> surfaces_[2];
};

std::vector<std::uint32_t> pixels_of(const platform::Canvas& image)
{
    return {image.pixels, image.pixels + std::size_t(image.width) * image.height};
}

class ScreensPartialClear : public testing::Test {
protected:
    void SetUp() override { platform::reset_screens(); }
    void TearDown() override { sf2d_fini(); }
};

// Random frames: rectangles of every size and alpha, over the edges too, the clear colour
// changing now and then, screens skipped, frames restarted before their end.
TEST_F(ScreensPartialClear, EveryFrameMatchesAFullClear)
{
    std::mt19937 random(2016);
    FullClearModel model;
    std::uint32_t clear_colour = 0x000000FFu;
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0x00000080u, 0x80FF00FFu, 0x3366CC20u, 0x00000000u};
    for (int frame = 0; frame < 300; ++frame) {
        if (random() % 7 == 0) {
            clear_colour = random() | 0xFFu;
            sf2d_set_clear_color(clear_colour);
        }
        const gfxScreen_t screen = random() % 2 == 0 ? GFX_TOP : GFX_BOTTOM;
        const int restarts = random() % 10 == 0 ? 1 : 0;  // drawing again from a fresh start keeps earlier draws
        sf2d_start_frame(screen, GFX_LEFT);
        model.start(screen, clear_colour);
        for (int again = 0; again <= restarts; ++again) {
            if (again > 0) sf2d_start_frame(screen, GFX_LEFT);
            const int rectangles = int(random() % 40);
            for (int k = 0; k < rectangles; ++k) {
                const bool big = random() % 8 == 0;
                const int w = int(random() % (big ? 300 : 6)) - 1, h = int(random() % (big ? 200 : 6)) - 1;
                const int x = int(random() % 440) - 20, y = int(random() % 280) - 20;
                const std::uint32_t colour = colours[random() % 5];
                sf2d_draw_rectangle(x, y, w, h, colour);
                model.draw(screen, x, y, w, h, colour);
            }
        }
        sf2d_end_frame();
        model.end(screen);
        for (const gfxScreen_t each : {GFX_TOP, GFX_BOTTOM})
            ASSERT_EQ(pixels_of(platform::stored_image(each)), model.stored(each))
                << "frame " << frame << " screen " << each;
    }
}

}  // namespace
