// Colour words 0xRRGGBBAA into bytes R, G, B, A.
#include "web/page_frame.hpp"

namespace platform {

PageFrame::PageFrame() : bytes_(static_cast<size_t>(width) * height * 4, 0) {}

void PageFrame::compose(const Canvas& top, const Canvas& bottom)
{
    canvas_.compose(top, bottom);
    const Canvas& composed = canvas_.canvas();
    std::uint8_t* out = bytes_.data();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const std::uint32_t colour = composed.pixels[i];
        *out++ = static_cast<std::uint8_t>(colour >> 24);
        *out++ = static_cast<std::uint8_t>(colour >> 16);
        *out++ = static_cast<std::uint8_t>(colour >> 8);
        *out++ = static_cast<std::uint8_t>(colour);
    }
}

}  // namespace platform
