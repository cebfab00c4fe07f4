// Colour words 0xRRGGBBAA into bytes R, G, B, A.
#include "web/page_frame.hpp"

#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// wasm (and the tests' x86-64) is little-endian: the bytes R, G, B, A are the colour word with its
// bytes reversed. Four pixels at a time, as one 16-byte shuffle (the compiler does not find it in
// a loop of byte swaps).
void to_bytes(const std::uint32_t* from, std::uint32_t* to, int count)
{
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    int done = 0;
    for (; done + 4 <= count; done += 4) {
        Bytes pixels;
        std::memcpy(&pixels, from + done, sizeof pixels);
        pixels = __builtin_shufflevector(pixels, pixels, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
        std::memcpy(to + done, &pixels, sizeof pixels);
    }
    for (; done < count; ++done) to[done] = __builtin_bswap32(from[done]);
}

}  // namespace

PageFrame::PageFrame() : words_(static_cast<std::size_t>(width) * height, 0) {}

std::optional<CanvasArea> PageFrame::compose(const Canvas& top, const Canvas& bottom)
{
    const auto area = canvas_.compose_changes(top, bottom);
    if (!area) return std::nullopt;
    const Canvas& composed = canvas_.canvas();
    for (int y = area->y0; y < area->y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        to_bytes(composed.pixels + row + area->x0, words_.data() + row + area->x0, area->x1 - area->x0);
    }
    return area;
}

}  // namespace platform
