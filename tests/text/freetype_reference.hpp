// FreeType's own rendering of a glyph, to hold the text engine's output against.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace test_support {

// Renders single glyphs straight through FreeType, so that tests have metrics and coverage to
// compare with. A character code is turned into a glyph index, and the index and a pixel size into
// a ReferenceGlyph, which owns its pixels and stays valid after later renders.
struct ReferenceGlyph {
    int left = 0, top = 0, advance = 0, width = 0, height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, rows from the top

    // There is no range check, so callers test x and y against width and height first. In a glyph
    // 5 wide, (2, 1) reads element 7.
    std::uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

class FreeTypeReference {
public:
    explicit FreeTypeReference(const std::vector<unsigned char>& font_bytes)
    {
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType did not start");
        // FreeType reads from these bytes for as long as the face lives and does not copy them, so
        // the caller's vector must outlive this object unchanged.
        if (FT_New_Memory_Face(library_, font_bytes.data(), static_cast<FT_Long>(font_bytes.size()), 0, &face_))
            throw std::runtime_error("FreeType cannot read the font");
    }
    // Closing the library also discards the faces opened from it, so the face needs no call of its
    // own.
    ~FreeTypeReference() { FT_Done_FreeType(library_); }
    FreeTypeReference(const FreeTypeReference&) = delete;
    FreeTypeReference& operator=(const FreeTypeReference&) = delete;

    // A code the font does not map gives index 0.
    FT_UInt index_of(unsigned char code) const { return FT_Get_Char_Index(face_, code); }

    // The glyph rendered anti-aliased, unhinted, at `size` pixels per em.
    ReferenceGlyph glyph(FT_UInt index, unsigned size) const
    {
        // A width of 0 means the same as the height.
        FT_Set_Pixel_Sizes(face_, 0, size);
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            throw std::runtime_error("FreeType cannot render the glyph");
        const FT_GlyphSlot slot = face_->glyph;
        // The advance is in 64ths of a pixel: 640 becomes 10.
        ReferenceGlyph glyph{slot->bitmap_left,
                             slot->bitmap_top,
                             static_cast<int>(slot->advance.x >> 6),
                             static_cast<int>(slot->bitmap.width),
                             static_cast<int>(slot->bitmap.rows),
                             {}};
        // The face has one slot, which the next load overwrites, so the pixels are copied out.
        // Rows in it lie `pitch` bytes apart, which can differ from the width.
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
        return glyph;
    }

    bool has_kerning() const { return FT_HAS_KERNING(face_); }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace test_support
