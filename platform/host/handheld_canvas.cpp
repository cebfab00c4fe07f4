// Putting the two screens together on one canvas, copying only what can have changed: nothing
// for a screen as it was, the block its last change touched for a screen one change on, else its
// drawn tiles.
#include "host/handheld_canvas.hpp"

#include "render/four_words.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Both images hold the same fill outside their drawn tiles, so only those tiles can differ.
bool same_fill(const DrawnArea& a, const DrawnArea& b)
{
    return a.fill_known() && b.fill_known() && a.fill() == b.fill() && a.same_size(b);
}

constexpr int compared_block = 16;

// A run being put on the canvas against what the canvas holds there, 16 pixels at a time or one.
struct RunAgainstCanvas {
    const std::uint32_t* from;
    const std::uint32_t* to;

    bool block_differs(int at) const
    {
        FourWords differing{};
        for (int i = at; i < at + compared_block; i += 4) differing |= four_words_at(from + i) ^ four_words_at(to + i);
        return any_set(differing);
    }
    bool differs(int at) const { return from[at] != to[at]; }
};

// A colour filled over what the canvas holds.
struct FillAgainstCanvas {
    std::uint32_t colour;
    const std::uint32_t* to;

    bool block_differs(int at) const
    {
        const FourWords fill = {colour, colour, colour, colour};
        FourWords differing{};
        for (int i = at; i < at + compared_block; i += 4) differing |= four_words_at(to + i) ^ fill;
        return any_set(differing);
    }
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
    const bool top_copied = copy_screen(top, top_, nullptr);
    const bool bottom_copied = copy_screen(bottom, bottom_, nullptr);
    if (top_copied || bottom_copied) ++revision_;
}

std::optional<CanvasArea> HandheldCanvas::compose_changes(const Canvas& top, const Canvas& bottom)
{
    Changes changes;
    copy_screen(top, top_, &changes);
    copy_screen(bottom, bottom_, &changes);
    if (changes.area) ++revision_;
    return changes.area;
}

void HandheldCanvas::Changes::add(int x0, int y, int x1)
{
    area = joined(area.value_or(CanvasArea{}), {x0, y, x1, y + 1});
}

bool HandheldCanvas::copy_screen(const Canvas& screen, ShownScreen& shown, Changes* changes)
{
    const bool fits = screen.pixels != nullptr && screen.width == shown.width && screen.height == shown.height;
    const bool drawn_known = fits && screen.drawn != nullptr && screen.drawn->fill_known();
    const bool both_known = drawn_known && shown.drawn_known;
    const std::uint64_t shown_revision = shown.drawn.revision();
    if (both_known && screen.drawn->revision() == shown_revision) return false;
    if (both_known && screen.drawn->previous_revision() == shown_revision)
        copy_block(screen, shown, screen.drawn->revised(), changes);
    else if (both_known && same_fill(*screen.drawn, shown.drawn))
        copy_changes(screen, shown, changes);
    else
        copy_whole(screen, shown, changes);
    shown.drawn_known = drawn_known;
    if (drawn_known) shown.drawn = *screen.drawn;  // same size: no allocation
    return true;
}

void HandheldCanvas::copy_changes(const Canvas& screen, const ShownScreen& shown, Changes* changes)
{
    screen.drawn->for_each_run(&shown.drawn, [&](int y, int x0, int x1) {
        put_run(screen.pixels + static_cast<std::ptrdiff_t>(y) * screen.width + x0, x1 - x0, shown.left + x0,
                shown.top + y, changes);
    });
}

void HandheldCanvas::copy_block(const Canvas& screen, const ShownScreen& shown, const CanvasArea& block,
                                Changes* changes)
{
    const CanvasArea area = overlap(block, whole(screen));
    for (int y = area.y0; y < area.y1; ++y)
        put_run(screen.pixels + static_cast<std::ptrdiff_t>(y) * screen.width + area.x0, area.x1 - area.x0,
                shown.left + area.x0, shown.top + y, changes);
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
