// The sf2d_ textures: RGBA8 images kept as bytes R, G, B, A, rows from the top.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "render/textures.hpp"
#include "sf2d.h"
#include "system/byte_count.hpp"

struct sf2d_texture {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint8_t[]> bytes;  // width * height * 4
};

namespace {

constexpr std::size_t bytes_per_pixel = 4;
std::size_t texture_memory_limit = std::numeric_limits<std::size_t>::max();

// Within a texture, whose byte count was found to fit in a size_t when it was created.
std::size_t byte_offset(const sf2d_texture& texture, int x, int y)
{
    return (static_cast<std::size_t>(y) * texture.width + x) * bytes_per_pixel;
}

}  // namespace

void platform::limit_texture_memory(std::size_t bytes) { texture_memory_limit = bytes; }

extern "C" sf2d_texture* sf2d_create_texture(int width, int height, sf2d_texfmt pixel_format, sf2d_place /*place*/)
{
    if (width <= 0 || height <= 0 || pixel_format != TEXFMT_RGBA8) return nullptr;
    const auto byte_count = platform::checked_byte_count({width, height, bytes_per_pixel});
    if (!byte_count || *byte_count > texture_memory_limit) return nullptr;
    std::unique_ptr<sf2d_texture> texture{new (std::nothrow) sf2d_texture};
    if (!texture) return nullptr;
    texture->bytes.reset(new (std::nothrow) std::uint8_t[*byte_count]());
    if (!texture->bytes) return nullptr;
    texture->width = width;
    texture->height = height;
    return texture.release();
}

// Rows of the source are w pixels long; what falls outside the texture is left out.
extern "C" void sf2d_fill_texture_from_RGBA8(sf2d_texture* texture, const void* data, int w, int h)
{
    // Data of more bytes than a size_t counts cannot be there.
    if (texture == nullptr || data == nullptr || w <= 0 || h <= 0 ||
        !platform::checked_byte_count({w, h, bytes_per_pixel}))
        return;
    const auto* source = static_cast<const std::uint8_t*>(data);
    const std::size_t source_row_bytes = static_cast<std::size_t>(w) * bytes_per_pixel;
    const std::size_t copied_row_bytes = static_cast<std::size_t>(std::min(w, texture->width)) * bytes_per_pixel;
    const int copied_rows = std::min(h, texture->height);
    for (int row = 0; row < copied_rows; ++row)
        std::memcpy(texture->bytes.get() + byte_offset(*texture, 0, row), source + row * source_row_bytes,
                    copied_row_bytes);
}

// The handheld reorders texture memory into tiles here; pixels are read back the same either way.
extern "C" void sf2d_texture_tile32(sf2d_texture* /*texture*/) {}

extern "C" u32 sf2d_get_pixel(sf2d_texture* texture, int x, int y)
{
    if (texture == nullptr || x < 0 || y < 0 || x >= texture->width || y >= texture->height) return 0;
    const std::uint8_t* pixel = texture->bytes.get() + byte_offset(*texture, x, y);
    return u32{pixel[0]} | u32{pixel[1]} << 8 | u32{pixel[2]} << 16 | u32{pixel[3]} << 24;
}

extern "C" void sf2d_free_texture(sf2d_texture* texture) { delete texture; }
