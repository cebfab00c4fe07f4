// Blending and clipping on any Canvas: filled rectangles, whole-canvas clears, glyph coverage.
// Each block is clipped once; opaque ink is stored as it is, and only translucent ink is blended.
#include "render/canvas.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "render/blend.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// The part of a w x h block at (x, y) that lies on the canvas.
[[gnu::always_inline]] inline CanvasArea clip_to_canvas(const Canvas& canvas, int x, int y, int w, int h)
{
    return block_within(x, y, w, h, whole(canvas));
}

std::uint32_t* row_start(Canvas& canvas, int y)
{
    return canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.width;
}

[[gnu::always_inline]] inline void note_drawn(Canvas& canvas, const CanvasArea& area)
{
    if (canvas.drawn != nullptr) canvas.drawn->mark(area.x0, area.y0, area.x1, area.y1);
}

// The opaque case: plain stores, four pixels at a time, the last four overlapping what came
// before; runs under four pixels as two overlapping pairs.
[[gnu::always_inline]] inline void store_span(std::uint32_t* pixels, int count, std::uint32_t colour)
{
    if (count >= 4) {
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
        for (int k = 0; k < count - 4; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + k), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + count - 4), four);
#else
        for (int k = 0; k < count; ++k) pixels[k] = colour;
#endif
        return;
    }
    if (count >= 2) {
        const std::uint64_t pair = std::uint64_t{colour} << 32 | colour;
        std::memcpy(pixels, &pair, sizeof pair);
        std::memcpy(pixels + count - 2, &pair, sizeof pair);
    } else if (count == 1) {
        *pixels = colour;
    }
}

// A run of one colour, as a refill's. glibc's wmemset stores long runs with the widest registers
// the processor has (picked when the program starts); other C libraries' (the web build's) store
// a word at a time, so there the compiler's loop stores them.
void fill_span(std::uint32_t* pixels, std::size_t count, std::uint32_t colour)
{
    constexpr std::size_t long_run = 32;
    if (count < long_run) return store_span(pixels, static_cast<int>(count), colour);
#if defined(__GLIBC__)
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset stores 32-bit words");
    std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(colour), count);
#else
    std::fill_n(pixels, count, colour);
#endif
}

// `rows` rows of `count` pixels, `stride` apart, stored. With SSE2, rows of 4 to 16 pixels (the
// game's board cells and their frames) take a fixed two or four overlapping stores each, chosen
// once for the block.
[[gnu::always_inline]] inline void store_rows(std::uint32_t* pixels, std::ptrdiff_t stride, int count, int rows,
                                              std::uint32_t colour)
{
#if defined(__SSE2__)
    if (count >= 4 && count <= 16) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
        const auto store = [four](std::uint32_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), four); };
        if (count <= 8) {
            for (; rows > 0; --rows, pixels += stride) {
                store(pixels);
                store(pixels + count - 4);
            }
        } else {
            for (; rows > 0; --rows, pixels += stride) {
                store(pixels);
                store(pixels + 4);
                store(pixels + count - 8);
                store(pixels + count - 4);
            }
        }
        return;
    }
#endif
    for (; rows > 0; --rows, pixels += stride) store_span(pixels, count, colour);
}

// Any block on the canvas: opaque rows as plain stores, translucent ones blended.
[[gnu::noinline]] void fill_area(Canvas& canvas, CanvasArea area, std::uint32_t colour)
{
    const std::uint32_t alpha = colour & opaque;
    const int count = area.x1 - area.x0;
    if (alpha == opaque)
        return store_rows(row_start(canvas, area.y0) + area.x0, canvas.width, count, area.y1 - area.y0, colour);
    for (int row = area.y0; row < area.y1; ++row) blend_span(row_start(canvas, row) + area.x0, count, colour);
}

// A rectangle reaching over an edge of the canvas (or empty): what lies on it.
[[gnu::noinline]] void fill_over_edge(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour)
{
    const CanvasArea area = clip_to_canvas(canvas, x, y, w, h);
    if (area.empty()) return;
    note_drawn(canvas, area);
    fill_area(canvas, area, colour);
}

// A rectangle wholly on the canvas that fill_rect does not draw inline.
[[gnu::noinline]] void fill_inside(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour)
{
    const CanvasArea area{x, y, x + w, y + h};
    note_drawn(canvas, area);
    fill_area(canvas, area, colour);
}

// Whether the w x h block at (x, y) is not empty and lies wholly on the canvas. With x >= 0,
// width - x cannot overflow.
[[gnu::always_inline]] inline bool lies_on_canvas(const Canvas& canvas, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && w > 0 && h > 0 && w <= canvas.width - x && h <= canvas.height - y;
}

// Opaque ink through a mask of only 0 and 255: each pixel keeps its word or takes the colour's,
// chosen without a branch.
void select_pixels(std::uint32_t* pixels, const std::uint8_t* coverage, int count, std::uint32_t colour)
{
    for (int k = 0; k < count; ++k) {
        const std::uint32_t ink = 0u - static_cast<std::uint32_t>(coverage[k] != 0);
        pixels[k] = (pixels[k] & ~ink) | (colour & ink);
    }
}

#if defined(__SSE2__)
// Four pixels from four coverage bytes of 0 or 255: each byte spread over a pixel's four bytes
// is that pixel's selection mask.
[[gnu::always_inline]] inline void select_four(std::uint32_t* pixels, __m128i bytes, __m128i ink)
{
    const __m128i words = _mm_unpacklo_epi8(bytes, bytes);
    const __m128i masks = _mm_unpacklo_epi16(words, words);
    auto* four = reinterpret_cast<__m128i*>(pixels);
    _mm_storeu_si128(four, _mm_or_si128(_mm_and_si128(masks, ink), _mm_andnot_si128(masks, _mm_loadu_si128(four))));
}

// Eight, then four pixels at a time (reading no coverage byte past the span), the rest one by
// one. Blocks without ink are skipped.
void select_span(std::uint32_t* pixels, const std::uint8_t* coverage, int count, std::uint32_t colour)
{
    const __m128i ink = _mm_set1_epi32(static_cast<int>(colour));
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, coverage + k, sizeof eight);
        if (eight == 0) continue;
        const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(eight));
        select_four(pixels + k, bytes, ink);
        select_four(pixels + k + 4, _mm_srli_si128(bytes, 4), ink);
    }
    if (k + 4 <= count) {
        std::uint32_t four;
        std::memcpy(&four, coverage + k, sizeof four);
        if (four != 0) select_four(pixels + k, _mm_cvtsi32_si128(static_cast<int>(four)), ink);
        k += 4;
    }
    select_pixels(pixels + k, coverage + k, count - k, colour);
}
#else
void select_span(std::uint32_t* pixels, const std::uint8_t* coverage, int count, std::uint32_t colour)
{
    select_pixels(pixels, coverage, count, colour);
}
#endif

// Opaque ink through a mask wholly on the canvas, as its runs of full ink: only inked pixels
// are touched, by plain stores.
[[gnu::noinline]] void store_ink_runs(Canvas& canvas, int x, int y, const CoverageMask& mask, std::uint32_t colour)
{
    note_drawn(canvas, {x, y, x + mask.width, y + mask.height});
    std::uint32_t* origin = row_start(canvas, y) + x;
    const std::ptrdiff_t stride = canvas.width;
    for (std::size_t k = 0; k < mask.ink_run_count; ++k) {
        const InkRun run = mask.ink_runs[k];
        store_span(origin + run.row * stride + run.x, run.length, colour);
    }
}

// Opaque ink through a full-or-empty mask, row after row.
[[gnu::noinline]] void select_rows(std::uint32_t* pixels, std::ptrdiff_t pixel_stride, const std::uint8_t* coverage,
                                   std::ptrdiff_t coverage_stride, int count, int rows, std::uint32_t colour)
{
    for (; rows > 0; --rows, pixels += pixel_stride, coverage += coverage_stride)
        select_span(pixels, coverage, count, colour);
}

// Any mask, any alpha: no ink leaves the pixel, full opacity stores, the rest blends.
void blend_coverage_span(std::uint32_t* pixels, const std::uint8_t* coverage, int count, std::uint32_t colour,
                         std::uint32_t alpha)
{
    for (int k = 0; k < count; ++k) {
        if (coverage[k] == 0) continue;
        const std::uint32_t opacity = divide_by_255(alpha * coverage[k]);
        pixels[k] =
            opacity == opaque ? colour : blend_pixel(pixels[k], weigh_source(colour, opacity), opaque - opacity);
    }
}

}  // namespace

void fill_rect_elsewhere(Canvas& canvas, int x, int y, int w, int h, std::uint32_t colour)
{
    if (!lies_on_canvas(canvas, x, y, w, h)) return fill_over_edge(canvas, x, y, w, h, colour);
    fill_inside(canvas, x, y, w, h, colour);
}

void clear(Canvas& canvas, std::uint32_t colour)
{
    if (canvas.pixels == nullptr || canvas.width <= 0 || canvas.height <= 0) return;
    if (canvas.drawn != nullptr && canvas.drawn->holds(colour)) {
        canvas.drawn->restore(colour, [&](int row, int x0, int x1) {
            fill_span(row_start(canvas, row) + x0, static_cast<std::size_t>(x1 - x0), colour);
        });
        return;
    }
    fill_span(canvas.pixels, static_cast<std::size_t>(canvas.width) * canvas.height, colour);
    if (canvas.drawn != nullptr) canvas.drawn->filled(colour);
}

void refill(Canvas& canvas, const CanvasArea& block, std::uint32_t colour)
{
    const CanvasArea area = overlap(block, whole(canvas));
    for (int row = area.y0; row < area.y1; ++row)
        fill_span(row_start(canvas, row) + area.x0, static_cast<std::size_t>(area.x1 - area.x0), colour);
}

void blend_coverage(Canvas& canvas, int x, int y, const CoverageMask& mask, std::uint32_t colour)
{
    blend_coverage(canvas, x, y, mask, colour, whole(canvas));
}

void blend_coverage(Canvas& canvas, int x, int y, const CoverageMask& mask, std::uint32_t colour,
                    const CanvasArea& clip)
{
    const std::uint32_t alpha = colour & opaque;
    if (alpha == 0 || mask.values == nullptr) return;
    const CanvasArea area = overlap(clip_to_canvas(canvas, x, y, mask.width, mask.height), clip);
    if (area.empty()) return;
    const bool whole_mask = area.x0 == x && area.y0 == y && area.x1 - x == mask.width && area.y1 - y == mask.height;
    if (alpha == opaque && mask.full_or_empty && mask.ink_runs != nullptr && whole_mask)
        return store_ink_runs(canvas, x, y, mask, colour);
    note_drawn(canvas, area);
    const int count = area.x1 - area.x0;
    std::uint32_t* pixels = row_start(canvas, area.y0) + area.x0;
    const std::uint8_t* coverage =
        mask.values + (std::ptrdiff_t{area.y0} - y) * mask.width + (std::ptrdiff_t{area.x0} - x);
    if (alpha == opaque && mask.full_or_empty)
        return select_rows(pixels, canvas.width, coverage, mask.width, count, area.y1 - area.y0, colour);
    for (int row = area.y0; row < area.y1; ++row, pixels += canvas.width, coverage += mask.width)
        blend_coverage_span(pixels, coverage, count, colour, alpha);
}

bool only_full_or_empty(const std::vector<std::uint8_t>& coverage)
{
    return std::all_of(coverage.begin(), coverage.end(), [](std::uint8_t value) { return value == 0 || value == 255; });
}

std::vector<InkRun> find_ink_runs(const std::vector<std::uint8_t>& coverage, int width)
{
    std::vector<InkRun> runs;
    if (width <= 0) return runs;
    const std::size_t rows = coverage.size() / static_cast<std::size_t>(width);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::uint8_t* values = coverage.data() + row * static_cast<std::size_t>(width);
        for (int x = 0; x < width;) {
            if (values[x] != 255) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && values[x] == 255) ++x;
            runs.push_back({static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(start),
                            static_cast<std::uint16_t>(x - start)});
        }
    }
    return runs;
}

}  // namespace platform
