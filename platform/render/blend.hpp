// The blending arithmetic of one pixel, and translucent ink on a run of pixels: the portable way
// and, where the compiler targets it, SSE2 (x86-64's baseline). Both give the same bits.
#pragma once

#include <cstdint>

namespace platform {

// A colour word seen as two 16-bit lanes: red and blue (shifted down by 8), green and alpha.
inline constexpr std::uint32_t lane_mask = 0x00FF00FFu;
inline constexpr std::uint32_t opaque = 0xFFu;

// v / 255 rounded to nearest, exact for v in 0 .. 255 x 255.
constexpr std::uint32_t divide_by_255(std::uint32_t v)
{
    const std::uint32_t biased = v + 128u;
    return (biased + (biased >> 8)) >> 8;
}

// divide_by_255 on both lanes at once; each lane holds at most 255 x 255, so none carries over.
[[gnu::always_inline]] inline std::uint32_t divide_lanes_by_255(std::uint32_t lanes)
{
    const std::uint32_t biased = lanes + 0x00800080u;
    return ((biased + ((biased >> 8) & lane_mask)) >> 8) & lane_mask;
}

// The source colour's lanes multiplied by the opacity. The alpha lane's source value is 255, so
// the stored alpha becomes alpha + canvas alpha x (1 - alpha) and opaque canvases stay opaque.
struct WeightedSource {
    std::uint32_t red_blue;
    std::uint32_t green_alpha;
};

[[gnu::always_inline]] inline WeightedSource weigh_source(std::uint32_t colour, std::uint32_t opacity)
{
    return {((colour >> 8) & lane_mask) * opacity, ((colour & 0x00FF0000u) | 0xFFu) * opacity};
}

// source x opacity + pixel x (1 - opacity), per channel, rounded.
[[gnu::always_inline]] inline std::uint32_t blend_pixel(std::uint32_t pixel, WeightedSource source,
                                                        std::uint32_t inverse_opacity)
{
    const std::uint32_t red_blue = divide_lanes_by_255(source.red_blue + ((pixel >> 8) & lane_mask) * inverse_opacity);
    const std::uint32_t green_alpha = divide_lanes_by_255(source.green_alpha + (pixel & lane_mask) * inverse_opacity);
    return (red_blue << 8) | green_alpha;
}

// `count` pixels blended with the colour at its own alpha, one pixel at a time (any target).
void blend_span_portable(std::uint32_t* pixels, int count, std::uint32_t colour);

// The same, four pixels at a time with SSE2 where the build has it, else blend_span_portable.
void blend_span(std::uint32_t* pixels, int count, std::uint32_t colour);

}  // namespace platform
