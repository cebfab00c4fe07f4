// The FreeType library behind sftd_init/sftd_fini, and fonts loaded from memory.
#include <algorithm>
#include <new>
#include <vector>

#include "render/screens.hpp"
#include "sftd.h"
#include "text/font.hpp"

namespace {

FT_Library library = nullptr;
std::vector<sftd_font*> live_fonts;  // stopping the library closes their faces
std::uint64_t fonts_loaded = 0;

}  // namespace

extern "C" int sftd_init(void)
{
    // Calls aren't counted: a second start succeeds without doing anything, and a single sftd_fini
    // then stops the library.
    if (library != nullptr) return 0;
    return FT_Init_FreeType(&library) == 0 ? 0 : -1;
}

extern "C" int sftd_fini(void)
{
    if (library == nullptr) return 0;
    platform::show_open_frame();  // its lines are drawn while their fonts can still draw
    // The font objects outlive the library and still await sftd_free_font; the null face tells it,
    // and the text calls, that the face is gone.
    for (sftd_font* font : live_fonts) font->face = nullptr;
    live_fonts.clear();
    FT_Done_FreeType(library);
    library = nullptr;
    return 0;
}

extern "C" sftd_font* sftd_load_font_mem(const void* buffer, unsigned int size)
{
    if (library == nullptr || buffer == nullptr || size == 0) return nullptr;
    auto* font = new (std::nothrow) sftd_font;
    if (font == nullptr) return nullptr;
    // FreeType reads the font from this buffer without copying it, so the caller must keep the
    // bytes until the face is closed.
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(buffer), static_cast<FT_Long>(size), 0, &font->face) !=
        0) {
        delete font;
        return nullptr;
    }
    font->has_unicode_charmap = FT_Select_Charmap(font->face, FT_ENCODING_UNICODE) == 0;
    font->has_kerning = FT_HAS_KERNING(font->face);
    // Counting starts at 1, so a font allocated at a freed one's address still differs from it by
    // serial.
    font->serial = ++fonts_loaded;
    live_fonts.push_back(font);
    return font;
}

extern "C" void sftd_free_font(sftd_font* font)
{
    if (font == nullptr) return;
    platform::show_open_frame();
    // After sftd_fini the face is already closed and the list empty, which leaves only the object
    // to delete.
    if (font->face != nullptr) {
        FT_Done_Face(font->face);
        std::erase(live_fonts, font);
    }
    delete font;
}
