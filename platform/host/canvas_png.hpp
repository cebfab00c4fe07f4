// A screen-sized canvas written as an opaque PNG (screenshots, frame dumps).
#pragma once

#include <filesystem>

#include "image/png_encoder.hpp"
#include "image/png_file.hpp"
#include "render/canvas.hpp"

namespace platform {

// The canvas's pixels as the encoder takes them.
ColourWords colour_words_of(const Canvas& canvas);

// Every pixel's colour with alpha 255, as a screen shows it. Throws PngError.
void write_canvas_png(const std::filesystem::path& file, const Canvas& canvas, PngEncoder& encoder);

}  // namespace platform
