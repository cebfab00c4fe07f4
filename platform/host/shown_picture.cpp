// Comparing a picture with the one shown, row by row from both ends.
#include "host/shown_picture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

bool same_row(const std::uint32_t* a, const std::uint32_t* b, int width)
{
    return std::memcmp(a, b, static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0;
}

}  // namespace

std::optional<RowSpan> ShownPicture::take(const Canvas& picture)
{
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    // An empty copy means nothing is known to be shown, either at the start or after forget(), so
    // the whole picture is taken.
    if (pixels_.empty() || picture.width != width_ || picture.height != height_) {
        pixels_.assign(picture.pixels, picture.pixels + count);
        width_ = picture.width;
        height_ = picture.height;
        return RowSpan{0, height_};
    }
    const auto row = [&](const std::uint32_t* pixels, int y) {
        return pixels + static_cast<std::ptrdiff_t>(y) * width_;
    };
    int first = 0;
    while (first < height_ && same_row(row(picture.pixels, first), row(pixels_.data(), first), width_)) ++first;
    // This return must come before the scan from the bottom, which has no bound of its own: it
    // stops at row `first` at the latest, since that row is known to differ.
    if (first == height_) return std::nullopt;
    int end = height_;
    while (same_row(row(picture.pixels, end - 1), row(pixels_.data(), end - 1), width_)) --end;
    // Rows outside the span already match the kept copy. If only rows 10 and 20 differ, the span
    // is {10, 21}, and the equal rows between them are copied too.
    std::copy(row(picture.pixels, first), row(picture.pixels, end),
              pixels_.begin() + static_cast<std::ptrdiff_t>(first) * width_);
    return RowSpan{first, end};
}

}  // namespace platform
