// Scaling by taps: each axis of each screen gets a table from window pixel to picture pixels
// once per view; a block is then a walk over its part of the tables.
#include "window/core/picture_scaler.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "window/core/sharp_scaler.hpp"

namespace platform {
namespace {

constexpr int full_weight = 256;

std::uint32_t rgb_of(std::uint32_t colour) { return colour >> 8; }

// a and b (0x00RRGGBB) mixed, b weighing `weight` / 256, each channel rounded to nearest: red and
// blue share one multiplication, their products cannot reach each other.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight)
{
    const std::uint32_t keep = static_cast<std::uint32_t>(full_weight - weight);
    const std::uint32_t take = static_cast<std::uint32_t>(weight);
    const std::uint32_t red_blue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * take + 0x800080) >> 8) & 0xFF00FF;
    const std::uint32_t green = (((a & 0x00FF00) * keep + (b & 0x00FF00) * take + 0x008000) >> 8) & 0x00FF00;
    return red_blue | green;
}

const std::uint32_t* row_of(const Canvas& canvas, int y)
{
    return canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.width;
}

// One row of window pixels from one picture row: runs of window pixels on one picture pixel
// take its colour once.
void scale_row(const std::uint32_t* row, const ScaleTap* columns, int count, std::uint32_t* out)
{
    for (int i = 0; i < count;) {
        const ScaleTap& tap = columns[i];
        const std::uint32_t first = rgb_of(row[tap.first]);
        if (tap.weight != 0) {
            out[i++] = mix(first, rgb_of(row[tap.second]), tap.weight);
            continue;
        }
        do out[i++] = first;
        while (i < count && columns[i].weight == 0 && columns[i].first == tap.first);
    }
}

// A window row between two rows already scaled across, the lower weighing `weight` / 256.
void mix_rows(const std::uint32_t* upper, const std::uint32_t* lower, int weight, int count, std::uint32_t* out)
{
    for (int i = 0; i < count; ++i) out[i] = mix(upper[i], lower[i], weight);
}

void fill_row(std::uint32_t* out, int from, int to, std::uint32_t colour)
{
    if (to > from) std::fill(out + from, out + to, colour);
}

// The first and one past the last tap that reads a pixel in [from, to); both equal when none does.
std::pair<int, int> taps_reading(const std::vector<ScaleTap>& taps, int from, int to)
{
    const auto first = std::find_if(taps.begin(), taps.end(),
                                    [&](const ScaleTap& tap) { return std::max(tap.first, tap.second) >= from; });
    auto last = first;
    while (last != taps.end() && std::min(last->first, last->second) < to) ++last;
    return {static_cast<int>(first - taps.begin()), static_cast<int>(last - taps.begin())};
}

}  // namespace

std::vector<ScaleTap> scale_taps(int size, int target, ScaleMode mode)
{
    std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(target, 0)));
    if (size <= 0 || target <= 0) return taps;
    if (mode == ScaleMode::crisp_whole) {
        // The picture pixel under each window pixel's centre.
        for (int out = 0; out < target; ++out) {
            const int at = static_cast<int>((2LL * out + 1) * size / (2LL * target));
            taps[out] = {at, at, 0};
        }
        return taps;
    }
    // Made `factor` times larger with nearest pixels, then linear: a window pixel's centre lies at
    // u = (out + 1/2) * larger / target - 1/2 of the larger picture, between its pixels floor(u) and
    // the next. Counted in halves of a window pixel to stay whole.
    const int factor = mode == ScaleMode::sharp_fill ? sharp_factor(size, target) : 1;
    const long long larger = static_cast<long long>(size) * factor;
    for (int out = 0; out < target; ++out) {
        const long long position = (2LL * out + 1) * larger - target;  // u * 2 * target
        const long long below = position >= 0 ? position / (2LL * target) : -1;
        const long long rest = position - below * 2LL * target;
        const long long first = std::clamp(below, 0LL, larger - 1);
        const long long second = std::clamp(below + 1, 0LL, larger - 1);
        ScaleTap tap{static_cast<int>(first / factor), static_cast<int>(second / factor),
                     static_cast<int>((rest * full_weight + target) / (2LL * target))};
        if (tap.first == tap.second || tap.weight == 0) tap = {tap.first, tap.first, 0};
        if (tap.weight == full_weight) tap = {tap.second, tap.second, 0};
        taps[out] = tap;
    }
    return taps;
}

std::optional<PixelRect> intersection(const PixelRect& a, const PixelRect& b)
{
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

void PictureScaler::set_view(const ScreenPlacement& placement, ScaleMode mode)
{
    screens_.clear();
    const auto add = [&](const std::optional<PixelRect>& window, CanvasArea on_canvas) {
        if (!window || window->width <= 0 || window->height <= 0) return;
        ScreenMap screen{*window, on_canvas, scale_taps(on_canvas.x1 - on_canvas.x0, window->width, mode),
                         scale_taps(on_canvas.y1 - on_canvas.y0, window->height, mode)};
        for (ScaleTap& tap : screen.columns) tap.first += on_canvas.x0, tap.second += on_canvas.x0;
        for (ScaleTap& tap : screen.rows) tap.first += on_canvas.y0, tap.second += on_canvas.y0;
        screens_.push_back(std::move(screen));
    };
    add(placement.top, {0, 0, top_screen_width, screen_height});
    add(placement.bottom, {bottom_screen_left, bottom_screen_top, bottom_screen_left + bottom_screen_width,
                           bottom_screen_top + screen_height});
}

void PictureScaler::scale(const Canvas& handheld, const PixelRect& rect, const WindowPixels& window)
{
    const PixelRect whole{0, 0, window.width, window.height};
    const auto inside = intersection(rect, whole);
    if (!inside) return;
    for (const ScreenMap& screen : screens_)
        if (const auto part = intersection(*inside, screen.window)) scale_screen(handheld, screen, *part, window);
}

void PictureScaler::scale_screen(const Canvas& handheld, const ScreenMap& screen, const PixelRect& rect,
                                 const WindowPixels& window)
{
    const ScaleTap* columns = screen.columns.data() + (rect.x - screen.window.x);
    for (Across& across : across_) {
        across.row = -1;
        across.pixels.resize(static_cast<std::size_t>(rect.width));
    }
    // Each picture row scaled across once, for every window row that reads it. The two rows a
    // window row mixes are neighbours, so one slot for even rows and one for odd ones will do.
    const auto across = [&](int row) {
        Across& slot = across_[row & 1];
        if (slot.row != row) {
            scale_row(row_of(handheld, row), columns, rect.width, slot.pixels.data());
            slot.row = row;
        }
        return slot.pixels.data();
    };
    const std::size_t row_bytes = static_cast<std::size_t>(rect.width) * sizeof(std::uint32_t);
    const std::uint32_t* previous_out = nullptr;
    const ScaleTap* previous_tap = nullptr;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const ScaleTap& tap = screen.rows[y - screen.window.y];
        std::uint32_t* out = window.at(rect.x, y);
        if (previous_tap && *previous_tap == tap) {
            // A window row from the same picture rows as the one above it is that row again.
            std::memcpy(out, previous_out, row_bytes);
        } else if (tap.weight == 0) {
            std::memcpy(out, across(tap.first), row_bytes);
        } else {
            const std::uint32_t* upper = across(tap.first);
            mix_rows(upper, across(tap.second), tap.weight, rect.width, out);
        }
        previous_out = out;
        previous_tap = &tap;
    }
}

void PictureScaler::clear_bars(const WindowPixels& window) const
{
    constexpr std::uint32_t black = 0;
    for (int y = 0; y < window.height; ++y) {
        std::uint32_t* out = window.at(0, y);
        // The screens crossing this row, left to right (at most two); the gaps are bars.
        std::array<std::pair<int, int>, 2> spans{};
        std::size_t count = 0;
        for (const ScreenMap& screen : screens_)
            if (y >= screen.window.y && y < screen.window.y + screen.window.height && count < spans.size())
                spans[count++] = {std::clamp(screen.window.x, 0, window.width),
                                  std::clamp(screen.window.x + screen.window.width, 0, window.width)};
        if (count == 2 && spans[1].first < spans[0].first) std::swap(spans[0], spans[1]);
        int x = 0;
        for (std::size_t i = 0; i < count; ++i) {
            fill_row(out, x, spans[i].first, black);
            x = std::max(x, spans[i].second);
        }
        fill_row(out, x, window.width, black);
    }
}

std::vector<PixelRect> PictureScaler::affected(const CanvasArea& block) const
{
    std::vector<PixelRect> rects;
    for (const ScreenMap& screen : screens_) {
        const CanvasArea& shown = screen.on_canvas;
        const int x0 = std::max(block.x0, shown.x0), x1 = std::min(block.x1, shown.x1);
        const int y0 = std::max(block.y0, shown.y0), y1 = std::min(block.y1, shown.y1);
        if (x1 <= x0 || y1 <= y0) continue;
        const auto [left, right] = taps_reading(screen.columns, x0, x1);
        const auto [top, bottom] = taps_reading(screen.rows, y0, y1);
        if (right > left && bottom > top)
            rects.push_back({screen.window.x + left, screen.window.y + top, right - left, bottom - top});
    }
    return rects;
}

}  // namespace platform
