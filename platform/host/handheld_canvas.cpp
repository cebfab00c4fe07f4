// Putting the two screens together on one canvas, copying only the tiles that can have changed.
#include "host/handheld_canvas.hpp"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

// Both images hold the same fill outside their drawn tiles, so only those tiles can differ.
bool same_fill(const DrawnArea& a, const DrawnArea& b)
{
    return a.fill_known() && b.fill_known() && a.fill() == b.fill() && a.same_size(b);
}

// The pixels of a run that differ from what the canvas holds: [first, last) of `length`, first ==
// last when none does. `differs(i)` compares pixel i. Looked for in blocks of 16 from each end, each
// compared without an early exit so that the compiler compares whole vectors at a time (the
// browser's C library compares memory byte by byte), then pixel by pixel inside the block found.
struct DifferingSpan {
    int first = 0;
    int last = 0;
};

template <typename Differs>
DifferingSpan differing_span(int length, Differs differs)
{
    constexpr int block = 16;
    int first = 0;
    while (first + block <= length) {
        std::uint32_t differing = 0;
        for (int i = 0; i < block; ++i) differing |= differs(first + i);
        if (differing != 0) break;
        first += block;
    }
    while (first < length && differs(first) == 0) ++first;
    if (first == length) return {length, length};
    int last = length;
    while (last - block > first) {
        std::uint32_t differing = 0;
        for (int i = 1; i <= block; ++i) differing |= differs(last - i);
        if (differing != 0) break;
        last -= block;
    }
    while (differs(last - 1) == 0) --last;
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
        const auto [first, last] = differing_span(length, [&](int i) { return from[i] ^ to[i]; });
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
        const auto [first, last] = differing_span(length, [&](int i) { return to[i] ^ colour; });
        if (first == last) return;
        to += first;
        x += first;
        length = last - first;
        changes->add(x, y, x + length);
    }
    std::fill_n(to, length, colour);
}

}  // namespace platform
