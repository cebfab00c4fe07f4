/* The game's global state, the picture record and the embedded assets.
 * Everything here is zero at program start and lives for the whole run. */
#ifndef VARIABLES_H
#define VARIABLES_H

#include "libc_names.h"

#include <3ds.h>
#include <sf2d.h>
#include <sftd.h>

/* One picture of the catalogue (or the palette, which uses only its texture). */
typedef struct {
    sf2d_texture* texture;
    const char* name;
    u8 mode; /* 0 EASY, 1 MEDIUM, 2 HARD */
    bool allowed;
    bool unlocked;
    bool selected;
    bool finished;
} images;

/* The colour chart, as embedded: rows from the top, pixels R, G, B, A. */
typedef struct {
    unsigned int width;
    unsigned int height;
    unsigned int bytes_per_pixel;
    unsigned char pixel_data[550 * 860 * 4 + 1];
} palette_image;

/* ---- Embedded assets ---- */
extern "C" const unsigned char MiniSet2_ttf[];
extern "C" const unsigned int MiniSet2_ttf_size;
extern "C" const palette_image PALETTE_img;

/* ---- Frame input: sampled at the head of every frame ---- */
extern touchPosition Stylus;
extern u32 kDown;
extern u32 kHeld;

/* ---- Modes and per-frame flags ---- */
extern bool menu_mode;
extern bool game_mode;
extern bool victory;
extern bool down_mode;
extern bool held_mode;
extern bool pressed;
extern bool touched;

/* ---- Menu ---- */
extern int page_courante;
extern int select;
extern int selected;
extern int old_selected;
extern int widthmenu[9];
extern u8 succes;

/* ---- Puzzle (the two boards are in niveau.h) ---- */
extern u8 niveau_courant;
extern u8 select_colonne;
extern u8 number_colonne;
extern u8 choix_colonne;
extern u16 temp_colonne[15];
extern u16 timing;
extern u16 total_check;
extern int widthtext;

/* ---- Progress file ---- */
/* Set when the progress file is there but cannot be read, or can be read but not written:
 * the game then writes nothing for the whole run. */
extern bool save_blocked;

/* ---- Resources and tables ---- */
extern sftd_font* font;
extern images Palette;
extern images Level[81];
extern unsigned int colors[420];

/* ---- Scratch counters: loop counters, no meaning between calls ---- */
extern int i;
extern int j;
extern u8 colonnes;
extern u8 lignes;

/* ---- The game's functions (source/main.cpp) ---- */
void InitColors(void);
void InitGame(void);
void checkunlock(void);
void Save(void);
void Load(void);
void InitMenu(void);
void InitLevel(void);
void CheckVictory(void);
void ManageInput(void);
bool DowntouchInBox(touchPosition touch, int x1, int y1, int x2, int y2);
bool HeldtouchInBox(touchPosition touch, int x1, int y1, int x2, int y2);
void printTop(void);
void printBottom(void);

#endif
