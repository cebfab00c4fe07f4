// Colour words 0xRRGGBBAA into bytes R, G, B, A.
#include "web/page_frame.hpp"

namespace platform {

PageFrame::PageFrame() : bytes_(static_cast<size_t>(width) * height * 4, 0) {}

std::optional<RowSpan> PageFrame::compose(const Canvas& top, const Canvas& bottom)
{
    canvas_.compose(top, bottom);
    const Canvas& composed = canvas_.canvas();
    const auto rows = shown_.take(composed);
    if (!rows) return std::nullopt;
    const size_t first = static_cast<size_t>(rows->first) * width;
    const size_t end = static_cast<size_t>(rows->end) * width;
    std::uint8_t* out = bytes_.data() + first * 4;
    for (size_t i = first; i < end; ++i) {
        const std::uint32_t colour = composed.pixels[i];
        *out++ = static_cast<std::uint8_t>(colour >> 24);
        *out++ = static_cast<std::uint8_t>(colour >> 16);
        *out++ = static_cast<std::uint8_t>(colour >> 8);
        *out++ = static_cast<std::uint8_t>(colour);
    }
    return rows;
}

}  // namespace platform
