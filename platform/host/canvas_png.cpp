// Canvas colour words to RGBA bytes, then libpng.
#include "host/canvas_png.hpp"

namespace platform {

void canvas_to_opaque_image(const Canvas& canvas, RgbaImage& image)
{
    image.width = canvas.width;
    image.height = canvas.height;
    // Widened before multiplying, so the product is not computed in int. A reused image that
    // already has room for these bytes is not allocated again.
    image.bytes.resize(static_cast<size_t>(canvas.width) * canvas.height * 4);
    std::uint8_t* byte = image.bytes.data();
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Red is in the top byte and alpha in the lowest, which is dropped: 0x11223300 becomes
            // the bytes 11 22 33 FF.
            const std::uint32_t colour = canvas.at(x, y);
            *byte++ = static_cast<std::uint8_t>(colour >> 24);
            *byte++ = static_cast<std::uint8_t>(colour >> 16);
            *byte++ = static_cast<std::uint8_t>(colour >> 8);
            *byte++ = 0xFF;
        }
    }
}

void write_canvas_png(const std::filesystem::path& file, const Canvas& canvas, RgbaImage& scratch)
{
    canvas_to_opaque_image(canvas, scratch);
    write_png(file, scratch);
}

}  // namespace platform
