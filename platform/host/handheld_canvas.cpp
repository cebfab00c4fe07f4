// Putting the two screens together on one canvas, copying only the tiles that can have changed.
#include "host/handheld_canvas.hpp"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// Both images hold the same fill outside their drawn tiles, so only those tiles can differ.
bool same_fill(const DrawnArea& a, const DrawnArea& b)
{
    return a.fill_known() && b.fill_known() && a.fill() == b.fill() && a.same_size(b);
}

constexpr int compared_block = 16;

// Whether 16 pixels differ from 16 others (`other` null) or from one colour: with SSE2 where the
// build has it, else a plain loop without an early exit (the browser's C library compares memory
// byte by byte).
#if defined(__SSE2__)
bool sixteen_differ(const std::uint32_t* pixels, const std::uint32_t* other, std::uint32_t colour)
{
    const auto load = [](const std::uint32_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const __m128i fill = _mm_set1_epi32(static_cast<int>(colour));
    __m128i differing = _mm_setzero_si128();
    for (int i = 0; i < compared_block; i += 4)
        differing = _mm_or_si128(differing, _mm_xor_si128(load(pixels + i), other ? load(other + i) : fill));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(differing, _mm_setzero_si128())) != 0xFFFF;
}
#else
bool sixteen_differ(const std::uint32_t* pixels, const std::uint32_t* other, std::uint32_t colour)
{
    std::uint32_t differing = 0;
    for (int i = 0; i < compared_block; ++i) differing |= pixels[i] ^ (other ? other[i] : colour);
    return differing != 0;
}
#endif

// A run being put on the canvas against what the canvas holds there.
struct RunAgainstCanvas {
    const std::uint32_t* from;
    const std::uint32_t* to;

    bool block_differs(int at) const { return sixteen_differ(from + at, to + at, 0); }
    bool differs(int at) const { return from[at] != to[at]; }
};

// A colour filled over what the canvas holds.
struct FillAgainstCanvas {
    std::uint32_t colour;
    const std::uint32_t* to;

    bool block_differs(int at) const { return sixteen_differ(to + at, nullptr, colour); }
    bool differs(int at) const { return to[at] != colour; }
};

// The pixels of a run of `length` that differ: [first, last), first == last when none does;
// looked for a block at a time from each end, then pixel by pixel inside the block found.
struct DifferingSpan {
    int first = 0;
    int last = 0;
};

template <typename Comparison>
DifferingSpan differing_span(int length, const Comparison& run)
{
    int first = 0;
    while (first + compared_block <= length && !run.block_differs(first)) first += compared_block;
    while (first < length && !run.differs(first)) ++first;
    if (first == length) return {length, length};
    int last = length;
    while (last - compared_block > first && !run.block_differs(last - compared_block)) last -= compared_block;
    while (!run.differs(last - 1)) --last;
    return {first, last};
}

}  // namespace

HandheldCanvas::HandheldCanvas()
    : pixels_(static_cast<std::size_t>(handheld_width) * handheld_height, handheld_black),
      canvas_{pixels_.data(), handheld_width, handheld_height}, top_{0, 0, top_screen_width, screen_height,
                                                                     DrawnArea(top_screen_width, screen_height)},
      bottom_{bottom_screen_left, bottom_screen_top, bottom_screen_width, screen_height,
              DrawnArea(bottom_screen_width, screen_height)}
{
}

void HandheldCanvas::compose(const Canvas& top, const Canvas& bottom)
{
    copy_screen(top, top_, nullptr);
    copy_screen(bottom, bottom_, nullptr);
}

std::optional<CanvasArea> HandheldCanvas::compose_changes(const Canvas& top, const Canvas& bottom)
{
    Changes changes;
    copy_screen(top, top_, &changes);
    copy_screen(bottom, bottom_, &changes);
    return changes.area;
}

void HandheldCanvas::Changes::add(int x0, int y, int x1)
{
    if (!area) {
        area = CanvasArea{x0, y, x1, y + 1};
        return;
    }
    area->x0 = std::min(area->x0, x0);
    area->x1 = std::max(area->x1, x1);
    area->y0 = std::min(area->y0, y);
    area->y1 = std::max(area->y1, y + 1);
}

void HandheldCanvas::copy_screen(const Canvas& screen, ShownScreen& shown, Changes* changes)
{
    const bool fits = screen.pixels != nullptr && screen.width == shown.width && screen.height == shown.height;
    const bool drawn_known = fits && screen.drawn != nullptr && screen.drawn->fill_known();
    if (drawn_known && shown.drawn_known && same_fill(*screen.drawn, shown.drawn))
        copy_changes(screen, shown, changes);
    else
        copy_whole(screen, shown, changes);
    shown.drawn_known = drawn_known;
    if (drawn_known) shown.drawn = *screen.drawn;  // same size: no allocation
}

void HandheldCanvas::copy_changes(const Canvas& screen, const ShownScreen& shown, Changes* changes)
{
    screen.drawn->for_each_run(&shown.drawn, [&](int y, int x0, int x1) {
        put_run(screen.pixels + static_cast<std::ptrdiff_t>(y) * screen.width + x0, x1 - x0, shown.left + x0,
                shown.top + y, changes);
    });
}

// What the image lacks of the screen's area is black.
void HandheldCanvas::copy_whole(const Canvas& screen, const ShownScreen& shown, Changes* changes)
{
    const bool has_pixels = screen.pixels != nullptr;
    const int rows = has_pixels ? std::min(shown.height, screen.height) : 0;
    const int columns = has_pixels ? std::min(shown.width, screen.width) : 0;
    for (int y = 0; y < shown.height; ++y) {
        const int copied = y < rows ? columns : 0;
        if (copied > 0)
            put_run(screen.pixels + static_cast<std::ptrdiff_t>(y) * screen.width, copied, shown.left, shown.top + y,
                    changes);
        fill_run(handheld_black, shown.width - copied, shown.left + copied, shown.top + y, changes);
    }
}

void HandheldCanvas::put_run(const std::uint32_t* from, int length, int x, int y, Changes* changes)
{
    std::uint32_t* to = &canvas_.at(x, y);
    if (changes != nullptr) {
        // Only what differs is copied and counted: the rest is there already.
        const auto [first, last] = differing_span(length, RunAgainstCanvas{from, to});
        if (first == last) return;
        from += first;
        to += first;
        x += first;
        length = last - first;
        changes->add(x, y, x + length);
    }
    std::copy_n(from, length, to);
}

void HandheldCanvas::fill_run(std::uint32_t colour, int length, int x, int y, Changes* changes)
{
    if (length <= 0) return;
    std::uint32_t* to = &canvas_.at(x, y);
    if (changes != nullptr) {
        const auto [first, last] = differing_span(length, FillAgainstCanvas{colour, to});
        if (first == last) return;
        to += first;
        x += first;
        length = last - first;
        changes->add(x, y, x + length);
    }
    std::fill_n(to, length, colour);
}

}  // namespace platform
