/* 2D drawing: two screens, per-screen frames, blended filled rectangles,
 * textures with pixel read-back. Our own declarations, implemented by the
 * software renderer in platform/render. */
#ifndef TESSERAVOLTIX_SF2D_H
#define TESSERAVOLTIX_SF2D_H

#include "3ds.h"

typedef enum { GFX_TOP = 0, GFX_BOTTOM = 1 } gfxScreen_t;
typedef enum { GFX_LEFT = 0, GFX_RIGHT = 1 } gfx3dSide_t;
typedef enum { TEXFMT_RGBA8 = 0 } sf2d_texfmt;
typedef enum { SF2D_PLACE_RAM = 0, SF2D_PLACE_VRAM = 1, SF2D_PLACE_TEMP = 2 } sf2d_place;

typedef struct sf2d_texture sf2d_texture;

#ifdef __cplusplus
extern "C" {
#endif

int sf2d_init(void);
int sf2d_fini(void);
/* Colour (0xRRGGBBAA) the drawing surface is refilled with after each frame. */
void sf2d_set_clear_color(u32 color);
/* Non-zero: sf2d_swapbuffers waits for the display refresh. */
void sf2d_set_vblank_wait(int enable);
void sf2d_start_frame(gfxScreen_t screen, gfx3dSide_t side);
/* Stores the frame as that screen's next image and refills the surface. */
void sf2d_end_frame(void);
/* Shows the stored images of both screens together. */
void sf2d_swapbuffers(void);
/* Fills w x h pixels from top-left (x, y), blended by the colour's alpha. */
void sf2d_draw_rectangle(int x, int y, int w, int h, u32 color);

/* Zero-filled texture; null when memory is short. */
sf2d_texture* sf2d_create_texture(int width, int height, sf2d_texfmt pixel_format, sf2d_place place);
/* Copies w x h pixels, rows from the top, bytes R, G, B, A. */
void sf2d_fill_texture_from_RGBA8(sf2d_texture* texture, const void* data, int w, int h);
void sf2d_texture_tile32(sf2d_texture* texture);
/* The pixel's bytes R, G, B, A read as a little-endian word (0xAABBGGRR). */
u32 sf2d_get_pixel(sf2d_texture* texture, int x, int y);
void sf2d_free_texture(sf2d_texture* texture);

#ifdef __cplusplus
}
#endif

#endif
