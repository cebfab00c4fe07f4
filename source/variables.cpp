/* Definitions of the game's global state (declared in variables.h). */
#include "variables.h"

// Input handling updates this state at the start of a frame, and drawing both screens then reads
// it.
touchPosition Stylus;
u32 kDown;
u32 kHeld;

bool menu_mode;
bool game_mode;
bool victory;
bool down_mode;
bool held_mode;
bool pressed;
bool touched;

int page_courante;
int select;
int selected;
int old_selected;
int widthmenu[9];
u8 succes;

u8 niveau_courant;
u8 select_colonne;
u8 number_colonne;
u8 choix_colonne;
u16 temp_colonne[15];
u16 timing;
u16 total_check;
int widthtext;

bool save_blocked;

sftd_font* font;
images Palette;
images Level[81];
unsigned int colors[420];

// Shared between functions, so a loop on i must not call one that also sets i.
int i;
int j;
u8 colonnes;
u8 lignes;
