// A canvas's colour words handed to the PNG encoder as they are.
#include "host/canvas_png.hpp"

namespace platform {

ColourWords colour_words_of(const Canvas& canvas) { return {canvas.pixels, canvas.width, canvas.height, canvas.width}; }

void write_canvas_png(const std::filesystem::path& file, const Canvas& canvas, PngEncoder& encoder)
{
    write_png_file(file, encoder.encode(colour_words_of(canvas)));
}

}  // namespace platform
