/* TrueType text drawn with sf2d, glyphs rasterised by FreeType. Our own
 * declarations, implemented in platform/text. */
#ifndef TESSERAVOLTIX_SFTD_H
#define TESSERAVOLTIX_SFTD_H

#include "sf2d.h"

typedef struct sftd_font sftd_font;

#ifdef __cplusplus
extern "C" {
#endif

int sftd_init(void);
int sftd_fini(void);
/* The font reads the TrueType bytes in place: they must outlive it. */
sftd_font* sftd_load_font_mem(const void* buffer, unsigned int size);
void sftd_free_font(sftd_font* font);
/* Formats like printf and draws the line with its top-left at (x, y):
 * the baseline is at y + size. */
void sftd_draw_textf(sftd_font* font, int x, int y, unsigned int color, unsigned int size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 6, 7)))
#endif
    ;
/* Pixels the pen advances over the text at that size. */
int sftd_get_text_width(sftd_font* font, unsigned int size, const char* text);

#ifdef __cplusplus
}
#endif

#endif
