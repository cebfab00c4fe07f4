// Colour words 0xRRGGBBAA into bytes R, G, B, A.
#include "web/page_frame.hpp"

#include <cstddef>
#include <cstring>

namespace platform {

PageFrame::PageFrame() : bytes_(static_cast<std::size_t>(width) * height * 4, 0) {}

std::optional<CanvasArea> PageFrame::compose(const Canvas& top, const Canvas& bottom)
{
    const auto area = canvas_.compose_changes(top, bottom);
    if (!area) return std::nullopt;
    const Canvas& composed = canvas_.canvas();
    // wasm (and the tests' x86-64) is little-endian: the bytes R, G, B, A are the colour word
    // with its bytes reversed, stored as one word.
    for (int y = area->y0; y < area->y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        std::uint8_t* out = bytes_.data() + (row + area->x0) * 4;
        for (int x = area->x0; x < area->x1; ++x, out += 4) {
            const std::uint32_t bytes = __builtin_bswap32(composed.pixels[row + x]);
            std::memcpy(out, &bytes, sizeof bytes);
        }
    }
    return area;
}

}  // namespace platform
