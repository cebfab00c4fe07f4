// A loaded font: its FreeType face and the cache of its glyphs, one slot per byte.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <vector>

#include "text/glyph_image.hpp"

namespace platform {

// A byte's glyph: rasterised once, at the size of its first use, and resized from that for
// other sizes (each other size made once and kept).
struct GlyphSlot {
    bool rasterised = false;
    FT_UInt index = 0;  // the font's glyph for the byte, 0 when unmapped
    GlyphImage first;
    std::vector<GlyphImage> resized;
};

}  // namespace platform

struct sftd_font {
    FT_Face face = nullptr;  // null once the FreeType library has stopped
    bool has_unicode_charmap = false;
    bool has_kerning = false;
    unsigned face_size = 0;    // pixels per em the face is set to, 0 before the first use
    std::uint64_t serial = 0;  // no two fonts loaded in a run share it
    std::array<platform::GlyphSlot, 256> glyphs;
};

namespace platform {

// Sizes the text engine draws at: 1 to this many pixels per em.
inline constexpr unsigned largest_text_size = 1024;

// A byte's glyph at `size` pixels per em, rasterised or resized on first need.
struct FontGlyph {
    FT_UInt index;
    const GlyphImage& image;
};
FontGlyph glyph_at(sftd_font& font, unsigned char code, unsigned size);

// Whole pixels (rounded down) the pen moves between two glyphs at `size`; 0 without kerning.
int kerning_between(sftd_font& font, FT_UInt left, FT_UInt right, unsigned size);

}  // namespace platform
