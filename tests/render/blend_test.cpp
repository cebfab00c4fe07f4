// Translucent spans: the four-at-a-time kernel (SSE2 on x86-64) against the portable one and the
// rounding formula, over every alpha and every channel value.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/blend.hpp"

namespace {

// round((source x alpha + canvas x (255 - alpha)) / 255); a sum never lands on a half.
std::uint32_t expected_channel(std::uint32_t source, std::uint32_t canvas, std::uint32_t alpha)
{
    return (2 * (source * alpha + canvas * (255 - alpha)) + 255) / 510;
}

// Every canvas value once in each channel, differently mixed, so a swapped lane shows.
std::vector<std::uint32_t> every_canvas_value()
{
    std::vector<std::uint32_t> pixels(256);
    for (std::uint32_t v = 0; v < 256; ++v)
        pixels[v] = v << 24 | (255 - v) << 16 | (v ^ 0x5Au) << 8 | ((v * 7) & 0xFFu);
    return pixels;
}

// For each alpha and each source value (in red, and shifted by a third of the range in green
// and blue), both kernels over every canvas value: the same bits, and those of the formula.
TEST(BlendSpan, BothKernelsGiveTheFormulaForEveryAlphaSourceAndCanvasValue)
{
    const std::vector<std::uint32_t> canvas = every_canvas_value();
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (std::uint32_t red = 0; red < 256; ++red) {
            const std::uint32_t green = (red + 85) & 0xFFu, blue = (red + 170) & 0xFFu;
            const std::uint32_t colour = red << 24 | green << 16 | blue << 8 | alpha;
            std::vector<std::uint32_t> fast = canvas, portable = canvas;
            platform::blend_span(fast.data(), 256, colour);
            platform::blend_span_portable(portable.data(), 256, colour);
            ASSERT_EQ(fast, portable) << "colour " << std::hex << colour;
            for (std::uint32_t v = 0; v < 256; ++v) {
                const std::uint32_t was = canvas[v];
                const std::uint32_t want = expected_channel(red, was >> 24, alpha) << 24 |
                                           expected_channel(green, (was >> 16) & 0xFFu, alpha) << 16 |
                                           expected_channel(blue, (was >> 8) & 0xFFu, alpha) << 8 |
                                           expected_channel(255, was & 0xFFu, alpha);
                ASSERT_EQ(portable[v], want) << "colour " << std::hex << colour << " canvas " << was;
            }
        }
    }
}

// Runs of every length up to three blocks of four and a tail, from every alignment: each pixel of
// the run changed as the portable kernel changes it (every one of them changes), nothing beside it.
TEST(BlendSpan, EveryLengthAndStartBlendsTheRunAndNothingBeside)
{
    constexpr std::uint32_t colour = 0x30C0607Fu;
    const std::vector<std::uint32_t> canvas = every_canvas_value();
    for (int start = 0; start < 4; ++start) {
        for (int count = 0; count <= 13; ++count) {
            std::vector<std::uint32_t> fast = canvas, portable = canvas;
            platform::blend_span(fast.data() + start, count, colour);
            platform::blend_span_portable(portable.data() + start, count, colour);
            for (int k = 0; k < 256; ++k) {
                const bool in_run = k >= start && k < start + count;
                ASSERT_EQ(fast[k], portable[k]) << "start " << start << " count " << count << " pixel " << k;
                ASSERT_EQ(fast[k] != canvas[k], in_run) << "start " << start << " count " << count << " pixel " << k;
            }
        }
    }
}

}  // namespace
