// PNG files through libpng: RGBA images in, RGB or RGBA images out; and bytes encoded elsewhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Pixels as bytes R, G, B, A, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // width * height * 4
};

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads any PNG, converted to 8-bit RGBA. Throws PngError naming the file.
RgbaImage read_png(const std::filesystem::path& file);

// Writes the image; opaque images (every alpha 255) are stored as RGB. Throws PngError; a file
// that could not be written whole is removed.
void write_png(const std::filesystem::path& file, const RgbaImage& image);

// Writes a PNG file's bytes made elsewhere (PngEncoder), as write_png writes its own.
void write_png_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace platform
