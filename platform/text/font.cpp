// Glyph lookup for a font: rasterising with FreeType at first use, resizing for other sizes.
#include "text/font.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

bool use_pixel_size(sftd_font& font, unsigned size)
{
    if (font.face_size == size) return true;
    if (FT_Set_Pixel_Sizes(font.face, 0, size) != 0) return false;
    font.face_size = size;
    return true;
}

// Copies FreeType's bitmap (grey levels or one bit per pixel, rows `pitch` bytes apart, upwards
// when negative) into a tight coverage image.
void copy_coverage(const FT_Bitmap& bitmap, GlyphImage& glyph)
{
    const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((!grey && !mono) || bitmap.width == 0 || bitmap.rows == 0) return;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    const std::ptrdiff_t pitch = bitmap.pitch;
    const unsigned char* top_row = pitch >= 0 ? bitmap.buffer : bitmap.buffer - pitch * (glyph.height - 1);
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* source = top_row + row * pitch;
        std::uint8_t* target = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        for (int column = 0; column < glyph.width; ++column)
            target[column] = grey ? source[column] : ((source[column >> 3] >> (7 - (column & 7))) & 1) * 255;
    }
    glyph.classify_coverage();
}

// The glyph at `size`, anti-aliased and unhinted. A glyph FreeType cannot render stays empty.
GlyphImage rasterise(sftd_font& font, FT_UInt index, unsigned size)
{
    GlyphImage glyph;
    glyph.size = size;
    if (!use_pixel_size(font, size)) return glyph;
    if (FT_Load_Glyph(font.face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    const FT_GlyphSlot slot = font.face->glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    copy_coverage(slot->bitmap, glyph);
    return glyph;
}

void rasterise_first_use(sftd_font& font, GlyphSlot& slot, unsigned char code, unsigned size)
{
    slot.index = font.has_unicode_charmap ? FT_Get_Char_Index(font.face, code) : 0;
    slot.first = rasterise(font, slot.index, size);
    slot.rasterised = true;
}

const GlyphImage& resized_image(GlyphSlot& slot, unsigned size)
{
    const auto made = std::find_if(slot.resized.begin(), slot.resized.end(),
                                   [size](const GlyphImage& image) { return image.size == size; });
    if (made != slot.resized.end()) return *made;
    return slot.resized.emplace_back(scaled_glyph(slot.first, size));
}

}  // namespace

FontGlyph glyph_at(sftd_font& font, unsigned char code, unsigned size)
{
    GlyphSlot& slot = font.glyphs[code];
    if (!slot.rasterised) rasterise_first_use(font, slot, code, size);
    if (slot.first.size == size) return {slot.index, slot.first};
    return {slot.index, resized_image(slot, size)};
}

// Kerning is read at the drawn size itself (grid-fitted, FT_KERNING_DEFAULT), not resized.
int kerning_between(sftd_font& font, FT_UInt left, FT_UInt right, unsigned size)
{
    if (!font.has_kerning || !use_pixel_size(font, size)) return 0;
    FT_Vector kerning{};
    if (FT_Get_Kerning(font.face, left, right, FT_KERNING_DEFAULT, &kerning) != 0) return 0;
    return static_cast<int>(kerning.x >> 6);
}

}  // namespace platform
