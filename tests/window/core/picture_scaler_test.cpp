// The window's scaling on the processor: blocks scaled one at a time as a frame changes give
// exactly the pixels of scaling the whole frame, at whole and broken scales, in every mode and
// after resizes; and the kernels are what they claim.
#include "window/core/picture_scaler.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "window/core/sharp_scaler.hpp"

namespace {

using platform::CanvasArea;
using platform::LayoutChoice;
using platform::PixelRect;
using platform::PixelSize;
using platform::ScaleMode;

// A window's pixels of its own, every one first set to a colour no scaling gives.
struct OwnedWindow {
    static constexpr std::uint32_t unset = 0xFF123456;
    std::vector<std::uint32_t> words;
    platform::WindowPixels pixels;

    explicit OwnedWindow(PixelSize size)
        : words(static_cast<std::size_t>(size.width) * size.height, unset), pixels{words.data(), size.width,
                                                                                   size.height, size.width}
    {
    }
};

// The handheld canvas with a picture that changes block by block.
struct ChangingCanvas {
    std::vector<std::uint32_t> words = std::vector<std::uint32_t>(400 * 480);
    platform::Canvas canvas{words.data(), 400, 480};
    std::mt19937 random{7};

    ChangingCanvas()
    {
        for (std::uint32_t& word : words) word = colour();
    }
    std::uint32_t colour() { return (random() & 0xFFFFFF00u) | 0xFF; }
    // A random block painted with random colours in small runs; returns it.
    CanvasArea change()
    {
        const int x0 = static_cast<int>(random() % 390), y0 = static_cast<int>(random() % 470);
        const CanvasArea block{x0, y0, x0 + 1 + static_cast<int>(random() % 40),
                               y0 + 1 + static_cast<int>(random() % 40)};
        for (int y = block.y0; y < std::min(block.y1, 480); ++y)
            for (int x = block.x0; x < std::min(block.x1, 400); ++x) canvas.at(x, y) = random() % 3 ? colour() : 0xFF;
        return {block.x0, block.y0, std::min(block.x1, 400), std::min(block.y1, 480)};
    }
};

// The window as a whole draw leaves it: bars cleared, everything scaled.
OwnedWindow drawn_whole(const platform::Canvas& canvas, platform::PictureScaler& scaler, PixelSize size)
{
    OwnedWindow window(size);
    scaler.clear_bars(window.pixels);
    scaler.scale(canvas, {0, 0, size.width, size.height}, window.pixels);
    return window;
}

struct ScaleCase {
    std::string name;
    LayoutChoice layout;
    std::vector<PixelSize> sizes;  // the window resized to each in turn
};

class PictureScalerCases : public testing::TestWithParam<ScaleCase> {};

TEST_P(PictureScalerCases, ChangedBlocksGiveThePixelsOfScalingTheWholeFrame)
{
    ChangingCanvas handheld;
    for (const ScaleMode mode : {ScaleMode::crisp_whole, ScaleMode::sharp_fill, ScaleMode::smooth}) {
        LayoutChoice layout = GetParam().layout;
        layout.scale = mode;
        platform::PictureScaler scaler;
        for (const PixelSize size : GetParam().sizes) {
            scaler.set_view(platform::place_screens(layout, size), mode);
            OwnedWindow shown = drawn_whole(handheld.canvas, scaler, size);
            for (const std::uint32_t word : shown.words) ASSERT_NE(word, OwnedWindow::unset) << "a pixel not drawn";
            for (int step = 0; step < 12; ++step) {
                const CanvasArea block = handheld.change();
                for (const PixelRect& rect : scaler.affected(block)) scaler.scale(handheld.canvas, rect, shown.pixels);
                const OwnedWindow expected = drawn_whole(handheld.canvas, scaler, size);
                ASSERT_EQ(shown.words, expected.words)
                    << platform::scale_mode_name(mode) << " at " << size.width << " x " << size.height << ", step "
                    << step << ", block " << block.x0 << "," << block.y0 << " to " << block.x1 << "," << block.y1;
            }
        }
    }
}

LayoutChoice stacked() { return {}; }
LayoutChoice side_by_side()
{
    LayoutChoice layout;
    layout.kind = platform::LayoutKind::side_by_side;
    return layout;
}
LayoutChoice bottom_alone_swapped()
{
    LayoutChoice layout;
    layout.kind = platform::LayoutKind::bottom_only;
    layout.swapped = true;
    return layout;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, PictureScalerCases,
    testing::Values(ScaleCase{"OneX", stacked(), {{400, 480}}}, ScaleCase{"OneAndAHalfX", stacked(), {{600, 720}}},
                    ScaleCase{"TwoAndAQuarterXWithBars", stacked(), {{960, 1080}}},
                    ScaleCase{"FourAndAHalfX", stacked(), {{1800, 2160}}},
                    ScaleCase{"FullHdSideBySide", side_by_side(), {{1920, 1080}}},
                    ScaleCase{"ResizedUpAndDown", stacked(), {{500, 500}, {1337, 977}, {401, 479}}},
                    ScaleCase{"TopAloneResized", bottom_alone_swapped(), {{640, 480}, {999, 333}}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST(PictureScaler, BarsAreBlackAndNoBlockReachesThem)
{
    const PixelSize size{1000, 700};
    platform::PictureScaler scaler;
    const auto placement = platform::place_screens(stacked(), size);
    scaler.set_view(placement, ScaleMode::sharp_fill);
    ChangingCanvas handheld;
    const OwnedWindow window = drawn_whole(handheld.canvas, scaler, size);
    const auto on_a_screen = [&](int x, int y) {
        for (const auto& screen : {placement.top, placement.bottom})
            if (screen && x >= screen->x && x < screen->x + screen->width && y >= screen->y &&
                y < screen->y + screen->height)
                return true;
        return false;
    };
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (!on_a_screen(x, y)) {
                ASSERT_EQ(window.words[y * size.width + x], 0u) << x << "," << y;
            }
    // The strips beside the bottom screen are on the canvas but on no screen.
    EXPECT_TRUE(scaler.affected({0, 300, 40, 480}).empty());
    EXPECT_EQ(scaler.affected({0, 0, 400, 480}).size(), 2u);
}

// Sharp filling against its two steps done the long way: the picture made `factor` times larger
// with nearest pixels, then each window pixel filtered linearly from the larger picture.
TEST(PictureScaler, SharpTapsAreTheNearestCopyThenTheLinearStep)
{
    for (const auto& [size, target] : {std::pair{400, 600}, {400, 900}, {240, 1080}, {320, 1440}, {240, 2160}}) {
        const int factor = platform::sharp_factor(size, target);
        const auto taps = platform::scale_taps(size, target, ScaleMode::sharp_fill);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(target));
        for (int out = 0; out < target; ++out) {
            const double u = std::clamp((out + 0.5) * size * factor / target - 0.5, 0.0, size * factor - 1.0);
            const int below = static_cast<int>(std::floor(u));
            const int above = std::min(below + 1, size * factor - 1);
            // The weight of the larger picture's pixels that lie in the second picture pixel.
            const double second_weight = below / factor == above / factor ? 0 : u - below;
            const double tap_weight = taps[out].first == taps[out].second ? 0 : taps[out].weight / 256.0;
            const bool from_below = taps[out].first == below / factor;
            const bool rounded_up = taps[out].weight == 0 && taps[out].first == above / factor;
            ASSERT_TRUE(from_below || rounded_up) << size << " into " << target << " at " << out;
            EXPECT_NEAR(tap_weight, second_weight, 1.0 / 512 + 1e-9) << size << " into " << target << " at " << out;
            EXPECT_LE(taps[out].second - taps[out].first, 1) << "sharp: never more than two neighbours";
        }
    }
}

TEST(PictureScaler, WholeFactorsAndOneColourStayExact)
{
    for (const ScaleMode mode : {ScaleMode::crisp_whole, ScaleMode::sharp_fill})
        for (const int factor : {1, 2, 3, 5}) {
            const auto taps = platform::scale_taps(240, 240 * factor, mode);
            for (int out = 0; out < 240 * factor; ++out)
                ASSERT_EQ(taps[out], (platform::ScaleTap{out / factor, out / factor, 0})) << out;
        }
    // One colour filtered is that colour, at any scale and mode.
    std::vector<std::uint32_t> words(400 * 480, 0x8040C0FF);
    const platform::Canvas canvas{words.data(), 400, 480};
    for (const ScaleMode mode : {ScaleMode::sharp_fill, ScaleMode::smooth}) {
        platform::PictureScaler scaler;
        const PixelSize size{777, 931};
        const auto placement = platform::place_screens(stacked(), size);
        scaler.set_view(placement, mode);
        OwnedWindow window(size);
        scaler.scale(canvas, *placement.top, window.pixels);
        const PixelRect& top = *placement.top;
        for (int y = top.y; y < top.y + top.height; ++y)
            for (int x = top.x; x < top.x + top.width; ++x) ASSERT_EQ(window.words[y * size.width + x], 0x8040C0u);
    }
}

}  // namespace
