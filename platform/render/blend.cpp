// Translucent ink on a run of pixels. The SSE2 way widens each channel to 16 bits, where every
// step of the portable arithmetic fits without a carry: the same sums, the same rounding.
#include "render/blend.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

void blend_span_portable(std::uint32_t* pixels, int count, std::uint32_t colour)
{
    const std::uint32_t alpha = colour & opaque;
    const WeightedSource source = weigh_source(colour, alpha);
    for (int k = 0; k < count; ++k) pixels[k] = blend_pixel(pixels[k], source, opaque - alpha);
}

#if defined(__SSE2__)
namespace {

// A channel value as a 16-bit lane (up to 255 x 255, so above what a signed short holds).
short lane(std::uint32_t value) { return static_cast<short>(static_cast<std::uint16_t>(value)); }

// Two pixels' channels in 16-bit lanes, in memory order (alpha, blue, green, red): each becomes
// (channel x (1 - opacity) + weighted source + 128), then divide_by_255's two shifts.
[[gnu::always_inline]] inline __m128i blend_lanes(__m128i channels, __m128i source, __m128i inverse_opacity)
{
    const __m128i biased =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(channels, inverse_opacity), source), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(biased, _mm_srli_epi16(biased, 8)), 8);
}

}  // namespace

void blend_span(std::uint32_t* pixels, int count, std::uint32_t colour)
{
    const std::uint32_t alpha = colour & opaque;
    const std::uint32_t red = colour >> 24, green = (colour >> 16) & 0xFFu, blue = (colour >> 8) & 0xFFu;
    // The source's alpha channel counts as 255, as in weigh_source.
    const __m128i source =
        _mm_set_epi16(lane(red * alpha), lane(green * alpha), lane(blue * alpha), lane(opaque * alpha),
                      lane(red * alpha), lane(green * alpha), lane(blue * alpha), lane(opaque * alpha));
    const __m128i inverse_opacity = _mm_set1_epi16(lane(opaque - alpha));
    const __m128i zero = _mm_setzero_si128();
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        auto* four = reinterpret_cast<__m128i*>(pixels + k);
        const __m128i bytes = _mm_loadu_si128(four);
        const __m128i low = blend_lanes(_mm_unpacklo_epi8(bytes, zero), source, inverse_opacity);
        const __m128i high = blend_lanes(_mm_unpackhi_epi8(bytes, zero), source, inverse_opacity);
        _mm_storeu_si128(four, _mm_packus_epi16(low, high));
    }
    blend_span_portable(pixels + k, count - k, colour);
}
#else
void blend_span(std::uint32_t* pixels, int count, std::uint32_t colour) { blend_span_portable(pixels, count, colour); }
#endif

}  // namespace platform
