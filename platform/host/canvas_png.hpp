// A screen-sized canvas written as an opaque PNG (screenshots, frames dumped from the window).
#pragma once

#include <filesystem>

#include "image/png_file.hpp"
#include "render/canvas.hpp"

namespace platform {

// Every pixel's colour with alpha 255, as a screen shows it. `image` is reused between calls.
void canvas_to_opaque_image(const Canvas& canvas, RgbaImage& image);

// Throws PngError.
void write_canvas_png(const std::filesystem::path& file, const Canvas& canvas, RgbaImage& scratch);

}  // namespace platform
