/* TESSERAVOLTIX: restore the picture by dragging its columns back into place.
 * All the game's functions: start-up and the frame loop, the catalogue, the colour table,
 * progress and the progress file, the menu, the puzzle, and the drawing of both screens. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <3ds.h>
#include <sf2d.h>
#include <sftd.h>

#include "niveau.h"
#include "variables.h"

#ifndef TESSERAVOLTIX_VERSION
#define TESSERAVOLTIX_VERSION "1.0.0"
#endif

#define SAVE_PATH "/TESSERAVOLTIX_2DS.sav"
#define SAVE_TEMP_PATH "/TESSERAVOLTIX_2DS.sav.tmp"

#define PICTURE_QUESTION 81
#define PICTURE_NO_ENTRY 82
#define PICTURE_PADLOCK 83

#define WHITE 0xFFFFFFFF
#define YELLOW 0xFFFF00FF
#define RED 0xFF0000FF
#define BLACK 0x000000FF
#define HALF_BLACK 0x00000080

/* ------------------------------------------------------------------------------------------
 * Colour table
 * ------------------------------------------------------------------------------------------ */

/* The drawing colour (0xRRGGBBAA) of a colour index: its table entry with the bytes reversed. */
static u32 DrawColor(u16 index)
{
    u32 c = colors[index];
    return ((c & 0xFF) << 24) | ((c & 0xFF00) << 8) | ((c >> 8) & 0xFF00) | (c >> 24);
}

/* The chart pixel at (x, y) read as a little-endian word, straight from the embedded image. */
static u32 ChartPixel(int x, int y)
{
    const unsigned char* p = &PALETTE_img.pixel_data[4 * (y * PALETTE_img.width + x)];
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((u32)p[3] << 24);
}

void InitColors(void)
{
    int width = PALETTE_img.width;
    int height = PALETTE_img.height;

    Palette.texture = sf2d_create_texture(width, height, TEXFMT_RGBA8, SF2D_PLACE_RAM);
    if (Palette.texture != NULL) {
        sf2d_fill_texture_from_RGBA8(Palette.texture, PALETTE_img.pixel_data, width, height);
        sf2d_texture_tile32(Palette.texture);
    }

    for (colonnes = 0; colonnes < 21; colonnes++) {
        for (lignes = 0; lignes < 20; lignes++) {
            int x = 68 + 20 * colonnes;
            int y = 123 + 25 * lignes;
            /* Without a texture (memory short) the chart itself gives the same table. */
            colors[lignes * 21 + colonnes] =
                Palette.texture != NULL ? sf2d_get_pixel(Palette.texture, x, y) : ChartPixel(x, y);
        }
    }
}

/* ------------------------------------------------------------------------------------------
 * Picture catalogue
 * ------------------------------------------------------------------------------------------ */

// clang-format off
static const char* const titles[81] = {
    "TV", "ACORN", "SAUCER GUY", "FLOPPY", "SKULL", "FINGER", "USA FLAG", "CLOCK", "STOP",
    "BUSINESSMAN", "FLOWER", "DIAMOND", "PANIC", "PI", "XMAS TREE", "YING YANG", "PEACE", "SPEAKER",
    "MUSHROOM", "HEART", ":D", "EXPLORER", "HOURGLASS", "I LUV NY", "CANADA FLAG", "BOAT", "CUBE",
    "BLUEBERRIES", "CHERRIES", "SHOE", "BASKET BALL", "EARTH", "PARROT", "BIN", "CURSOR", "CALENDAR",
    "SOCCER BALL", "KID", "ROCKET", "CACTUS", "COFFEE", "CUPCAKE", "MALE", "TELEPHONE", "PRINTER",
    "BONFIRE", "SUNGLASSES", "BALLOON", "KEY", "ORANGE", "TOBACCO", "FEMALE", "NOTES", "PENCIL",
    "ISLAND", "BUBBLEGUM", "GHOST", "PANDA", "TREE", "SNAIL", "MAGIC HAT", "PADLOCK", "WARNING",
    "WEDDING", "QUESTION", "ANCHOR", "MOUSE", "LIGHTER", ".", "LIGHT BULE", "NO PARKING", "UMBRELLA",
    "IPOD", "CALCULATOR", "GIMME 5", "WATERMELON", "DINO EGG", "BOW", "GEM", "EYE OF HORUS", "BEE",
};
// clang-format on

void InitGame(void)
{
    for (i = 0; i < 81; i++) {
        Level[i].name = titles[i];
        Level[i].mode = (i % 9) / 3;
        Level[i].allowed = Level[i].mode != 2;
        Level[i].unlocked = i < 18;
        Level[i].selected = i == 0;
    }
}

/* ------------------------------------------------------------------------------------------
 * Progress and the progress file
 * ------------------------------------------------------------------------------------------ */

void checkunlock(void)
{
    int count = 0;
    for (i = 0; i < 81; i++) {
        if (Level[i].finished)
            count++;
    }
    succes = count;

    if (count >= 10 && count <= 40 && count % 5 == 0) {
        int page = count / 5;
        for (i = 9 * page; i < 9 * page + 9; i++)
            Level[i].unlocked = true;
    }
}

/* The progress file is never written in place. A save writes the whole file under the temporary
 * name first and then renames it over the old one, so a save cut short leaves the old progress
 * or the new, never a part. A card whose rename cannot replace a file refuses that rename: then
 * the old file is removed first, and for that moment the temporary file is the only copy, which
 * Load takes back if the game stops there, and the next Save puts back before it writes anew. */
#define TEMP_WRITTEN 0
#define TEMP_NOT_OPENED 1 /* nothing was written: what the name held is still there */
#define TEMP_CUT_SHORT 2

static int WriteTempFile(void)
{
    FILE* file = fopen(SAVE_TEMP_PATH, "w+b");
    if (file == NULL)
        return TEMP_NOT_OPENED;

    bool written = true;
    for (i = 0; i < 81; i++) {
        u8 unlocked = Level[i].unlocked ? 1 : 0;
        u8 finished = Level[i].finished ? 1 : 0;
        if (fwrite(&unlocked, 1, 1, file) != 1)
            written = false;
        if (fwrite(&finished, 1, 1, file) != 1)
            written = false;
    }
    if (fclose(file) != 0)
        written = false;
    return written ? TEMP_WRITTEN : TEMP_CUT_SHORT;
}

/* When the card cannot be written the game plays on with its progress in memory. */
static void SaveFailed(bool drop_temp)
{
    int reason = errno;
    fprintf(stderr, "TESSERAVOLTIX: cannot write %s (%s); progress is kept in memory only\n", SAVE_PATH,
            strerror(reason));
    if (drop_temp)
        remove(SAVE_TEMP_PATH);
}

/* True when the temporary file is one that a save of ours wrote whole: 162 bytes of 0 and 1. */
static bool WholeTempFile(void)
{
    FILE* file = fopen(SAVE_TEMP_PATH, "rb");
    if (file == NULL)
        return false;

    bool whole = true;
    u8 byte;
    for (i = 0; i < 162; i++) {
        if (fread(&byte, 1, 1, file) != 1 || byte > 1)
            whole = false;
    }
    if (fread(&byte, 1, 1, file) == 1)
        whole = false;
    fclose(file);
    return whole;
}

/* True when the progress file is missing and the temporary file is whole: a save stopped between
 * removing the old file and renaming the new one into its place, and that file is the only copy. */
static bool OnlyTheTempFileIsWhole(void)
{
    FILE* file = fopen(SAVE_PATH, "rb");
    if (file != NULL) {
        fclose(file);
        return false;
    }
    return errno == ENOENT && WholeTempFile();
}

void Save(void)
{
    if (save_blocked)
        return; /* said once, when the file was read */

    /* Writing the temporary file anew would drop the only copy before a new one is whole. */
    if (OnlyTheTempFileIsWhole() && rename(SAVE_TEMP_PATH, SAVE_PATH) != 0) {
        SaveFailed(false);
        return;
    }
    int temp = WriteTempFile();
    if (temp != TEMP_WRITTEN) {
        SaveFailed(temp == TEMP_CUT_SHORT);
        return;
    }
    if (rename(SAVE_TEMP_PATH, SAVE_PATH) == 0)
        return;
    if (errno != EEXIST) {
        SaveFailed(true);
        return;
    }
    /* The card's rename does not replace a file. */
    if (remove(SAVE_PATH) != 0) {
        SaveFailed(true);
        return;
    }
    if (rename(SAVE_TEMP_PATH, SAVE_PATH) != 0)
        SaveFailed(false); /* the temporary file is the only copy now: Load takes it back */
}

/* Reads one flag byte; a byte missing from a short file leaves the flag as it was. */
static void LoadFlag(FILE* file, bool* flag)
{
    u8 byte;
    if (fread(&byte, 1, 1, file) == 1)
        *flag = byte != 0;
}

/* The progress file, open for reading. A file that can be read but not written is read all the
 * same, and then nothing is ever written: that is said once, here. */
static FILE* OpenProgressFile(void)
{
    FILE* file = fopen(SAVE_PATH, "r+b");
    if (file != NULL || errno == ENOENT)
        return file;

    int reason = errno;
    file = fopen(SAVE_PATH, "rb");
    if (file != NULL) {
        fprintf(stderr, "TESSERAVOLTIX: %s cannot be written (%s); progress is kept in memory only\n", SAVE_PATH,
                strerror(reason));
        save_blocked = true;
    }
    return file;
}

void Load(void)
{
    FILE* file = OpenProgressFile();
    int reason = errno;
    if (file == NULL && reason == ENOENT && WholeTempFile()) {
        /* A save stopped between removing the old file and renaming the new one into its place. */
        file = rename(SAVE_TEMP_PATH, SAVE_PATH) == 0 ? OpenProgressFile() : NULL;
        reason = errno;
    }

    if (file == NULL) {
        if (reason == ENOENT) {
            Save();
        } else {
            /* There is a file, but not one we can use: never replace it with the defaults. */
            fprintf(stderr,
                    "TESSERAVOLTIX: cannot read %s (%s); starting from the defaults, and the file is left alone: "
                    "progress is kept in memory only\n",
                    SAVE_PATH, strerror(reason));
            save_blocked = true;
        }
        return;
    }

    for (i = 0; i < 81; i++) {
        LoadFlag(file, &Level[i].unlocked);
        LoadFlag(file, &Level[i].finished);
    }
    if (ferror(file) && !save_blocked) {
        fprintf(stderr,
                "TESSERAVOLTIX: cannot read %s; starting from what could be read, and the file is left alone: "
                "progress is kept in memory only\n",
                SAVE_PATH);
        save_blocked = true;
    }
    fclose(file);
    if (!save_blocked)
        remove(SAVE_TEMP_PATH); /* what a save cut short left behind */
}

/* ------------------------------------------------------------------------------------------
 * Menu entry
 * ------------------------------------------------------------------------------------------ */

void InitMenu(void)
{
    for (i = 0; i < 9; i++)
        widthmenu[i] = sftd_get_text_width(font, 8, Level[page_courante * 9 + i].name);
    game_mode = false;
    menu_mode = true;
    checkunlock();
}

/* ------------------------------------------------------------------------------------------
 * Touch hit tests: strict on all four borders
 * ------------------------------------------------------------------------------------------ */

static bool TouchInBox(u32 keys, touchPosition touch, int x1, int y1, int x2, int y2)
{
    return (keys & KEY_TOUCH) && x1 < (int)touch.px && (int)touch.px < x2 && y1 < (int)touch.py && (int)touch.py < y2;
}

bool DowntouchInBox(touchPosition touch, int x1, int y1, int x2, int y2)
{
    return TouchInBox(kDown, touch, x1, y1, x2, y2);
}

bool HeldtouchInBox(touchPosition touch, int x1, int y1, int x2, int y2)
{
    return TouchInBox(kHeld, touch, x1, y1, x2, y2);
}

/* ------------------------------------------------------------------------------------------
 * Puzzle board and play
 * ------------------------------------------------------------------------------------------ */

void InitLevel(void)
{
    for (i = 0; i < 225; i++) {
        level_courant_top[i] = level[niveau_courant][i];
        level_courant_bottom[i] = 999;
    }

    widthtext = sftd_get_text_width(font, 8, Level[niveau_courant].name);

    for (colonnes = 0; colonnes < 15; colonnes++) {
        do {
            choix_colonne = rand() % 15;
        } while (level_courant_bottom[choix_colonne] != 999);
        for (lignes = 0; lignes < 15; lignes++)
            level_courant_bottom[lignes * 15 + choix_colonne] = level_courant_top[lignes * 15 + colonnes];
    }

    timing = 240;
    menu_mode = false;
    game_mode = true;
    victory = false;
}

void CheckVictory(void)
{
    total_check = 0;
    for (i = 0; i < 225; i++) {
        if (level_courant_bottom[i] == level_courant_top[i])
            total_check++;
    }

    if (total_check == 225) {
        Level[niveau_courant].finished = true;
        Level[niveau_courant].allowed = true;
        victory = true;
        checkunlock();
        Save();
    }
}

/* Swaps board columns a and b, row by row, through temp_colonne. */
static void SwapColumns(int a, int b)
{
    for (lignes = 0; lignes < 15; lignes++) {
        temp_colonne[lignes] = level_courant_bottom[lignes * 15 + a];
        level_courant_bottom[lignes * 15 + a] = level_courant_bottom[lignes * 15 + b];
        level_courant_bottom[lignes * 15 + b] = temp_colonne[lignes];
    }
}

/* One drag step: the held column leaves its place and is put in the column under the stylus. */
static void DragStep(void)
{
    int n = (Stylus.px - 40) / 16;
    int s = select_colonne;

    held_mode = true;
    if (n < s) {
        number_colonne = s - n;
        for (i = n; i < s; i++)
            SwapColumns(i, s);
    } else if (n > s) {
        number_colonne = n - s;
        for (i = n; i > s; i--)
            SwapColumns(i, s);
    }
    select_colonne = n;
}

static void PlayInput(void)
{
    if (DowntouchInBox(Stylus, 40, 0, 280, 240)) {
        select_colonne = (Stylus.px - 40) / 16;
        down_mode = true;
    } else if (HeldtouchInBox(Stylus, 40, 0, 280, 240) && down_mode) {
        DragStep();
    } else {
        down_mode = false;
        held_mode = false;
        CheckVictory();
    }

    pressed = (kHeld & (KEY_R | KEY_L)) && Level[selected].mode != 2;

    if (kDown & KEY_B)
        InitMenu();
    else if (kDown & KEY_Y)
        InitLevel();
}

static void SolvedInput(void)
{
    if ((kDown & KEY_A) || (kDown & KEY_B) || DowntouchInBox(Stylus, 0, 0, 320, 240) || (kDown & KEY_X) ||
        (kDown & KEY_Y))
        InitMenu();
}

/* ------------------------------------------------------------------------------------------
 * Menu controller
 * ------------------------------------------------------------------------------------------ */

/* Cell boxes: x1 < x < x2, y1 < y < y2. The left column's MEDIUM and HARD cells end at x < 120. */
static bool CellTouched(int cell)
{
    int row = cell / 3;
    int column = cell % 3;
    int x2 = (cell == 3 || cell == 6) ? 120 : 126 + 70 * column;
    return DowntouchInBox(Stylus, 80 + 70 * column, 30 + 70 * row, x2, 76 + 70 * row);
}

static void MoveCursor(int cell)
{
    Level[selected].selected = false;
    select = cell;
    selected = page_courante * 9 + select;
    Level[selected].selected = true;
}

static void TurnPage(int step)
{
    Level[selected].selected = false;
    page_courante += step;
    select = 0;
    selected = page_courante * 9;
    Level[selected].selected = true;
    InitMenu();
}

static void MenuInput(void)
{
    for (j = 0; j < 9; j++) {
        if (CellTouched(j)) {
            select = j;
            touched = true;
        }
    }

    if ((kDown & KEY_RIGHT) && select != 2 && select != 5 && select != 8)
        MoveCursor(select + 1);
    else if ((kDown & KEY_LEFT) && select != 0 && select != 3 && select != 6)
        MoveCursor(select - 1);
    else if ((kDown & KEY_DOWN) && select < 6)
        MoveCursor(select + 3);
    else if ((kDown & KEY_UP) && select > 2)
        MoveCursor(select - 3);
    else if (kDown & KEY_A)
        touched = true;

    if (touched) {
        old_selected = selected;
        Level[selected].selected = false;
        selected = page_courante * 9 + select;
        Level[selected].selected = true;
        if (selected == old_selected && Level[selected].unlocked) {
            niveau_courant = selected;
            InitLevel();
        }
        touched = false;
    }

    if ((kDown & KEY_R) && page_courante < 8)
        TurnPage(1);
    else if ((kDown & KEY_L) && page_courante > 0)
        TurnPage(-1);
}

/* ------------------------------------------------------------------------------------------
 * Input step
 * ------------------------------------------------------------------------------------------ */

void ManageInput(void)
{
    hidScanInput();
    kDown = hidKeysDown();
    kHeld = hidKeysHeld();
    hidTouchRead(&Stylus);

    if (menu_mode)
        MenuInput();
    else if (game_mode) {
        if (victory)
            SolvedInput();
        else
            PlayInput();
    }
}

/* ------------------------------------------------------------------------------------------
 * Top screen
 * ------------------------------------------------------------------------------------------ */

static void DrawTitleScreen(void)
{
    sftd_draw_textf(font, 310, 2, WHITE, 8, "v%s", TESSERAVOLTIX_VERSION);
    sftd_draw_textf(font, 47, 77, WHITE, 40, "TESSERAVOLTIX");
    sftd_draw_textf(font, 276, 127, RED, 40, "2DS");
    if (page_courante != 8)
        sftd_draw_textf(font, 340, 230, WHITE, 8, "BUTTON R =>");
    if (page_courante != 0)
        sftd_draw_textf(font, 5, 230, WHITE, 8, "<= BUTTON L");
}

static void DrawInformation(void)
{
    const images* picture = &Level[niveau_courant];

    sftd_draw_textf(font, 28, 10, YELLOW, 8, "TITLE");
    sftd_draw_textf(font, 40 - widthtext / 2, 20, WHITE, 8, "%s", picture->name);
    sftd_draw_textf(font, 28, 40, YELLOW, 8, "STAGE");
    sftd_draw_textf(font, 36, 50, WHITE, 8, "%02d", niveau_courant + 1);
    if (picture->mode == 0)
        sftd_draw_textf(font, 30, 60, YELLOW, 8, "EASY");
    else if (picture->mode == 1)
        sftd_draw_textf(font, 26, 60, YELLOW, 8, "MEDIUM");
    else if (picture->mode == 2)
        sftd_draw_textf(font, 30, 60, YELLOW, 8, "HARD");
    sftd_draw_textf(font, 2, 80, WHITE, 8, "SHUFFLE COLUMNS");
    sftd_draw_textf(font, 12, 90, WHITE, 8, "WITH STYLUS");
    sftd_draw_textf(font, 8, 110, WHITE, 8, "VIEW SOLUTION");
    sftd_draw_textf(font, 7, 120, WHITE, 8, "BUTTON L OR R");
    sftd_draw_textf(font, 10, 140, WHITE, 8, "BACK TO MENU");
    sftd_draw_textf(font, 20, 150, WHITE, 8, "BUTTON B");
    sftd_draw_textf(font, 16, 170, WHITE, 8, "RE-SHUFFLE");
    sftd_draw_textf(font, 20, 180, WHITE, 8, "BUTTON Y");
    sftd_draw_textf(font, 18, 210, WHITE, 8, "EXIT GAME");
    sftd_draw_textf(font, 6, 220, WHITE, 8, "BUTTON SELECT");
}

static void DrawPuzzleTop(void)
{
    DrawInformation();

    bool showing = pressed && timing > 0;
    const u16* shown = showing ? level_courant_top : level[PICTURE_QUESTION];
    for (colonnes = 0; colonnes < 15; colonnes++) {
        for (lignes = 0; lignes < 15; lignes++) {
            sf2d_draw_rectangle(80 + 16 * colonnes, 16 * lignes, 16, 16, BLACK);
            sf2d_draw_rectangle(81 + 16 * colonnes, 1 + 16 * lignes, 14, 14, DrawColor(shown[15 * lignes + colonnes]));
        }
    }

    if (showing && Level[niveau_courant].mode != 0)
        timing--;

    sf2d_draw_rectangle(348, 240 - timing, 30, timing, RED);
}

void printTop(void)
{
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    if (menu_mode)
        DrawTitleScreen();
    else if (game_mode)
        DrawPuzzleTop();
    sf2d_end_frame();
}

/* ------------------------------------------------------------------------------------------
 * Bottom screen
 * ------------------------------------------------------------------------------------------ */

/* Which picture a menu slot shows. */
static int ThumbnailPicture(int p)
{
    if (Level[p].finished)
        return p;
    if (!Level[p].unlocked)
        return PICTURE_PADLOCK;
    if (!Level[p].selected)
        return PICTURE_QUESTION;
    return Level[p].allowed ? p : PICTURE_NO_ENTRY;
}

static void DrawSlot(int c, int r)
{
    int p = 9 * page_courante + 3 * r + c;

    sftd_draw_textf(font, 103 + 70 * c - widthmenu[3 * r + c] / 2, 15 + 70 * r, WHITE, 8, "%s", Level[p].name);
    if (Level[p].selected)
        sf2d_draw_rectangle(79 + 70 * c, 29 + 70 * r, 48, 48, YELLOW);
    sf2d_draw_rectangle(80 + 70 * c, 30 + 70 * r, 46, 46, BLACK);

    const u16* picture = level[ThumbnailPicture(p)];
    for (colonnes = 0; colonnes < 15; colonnes++) {
        for (lignes = 0; lignes < 15; lignes++)
            sf2d_draw_rectangle(81 + 70 * c + 3 * colonnes, 31 + 70 * r + 3 * lignes, 2, 2,
                                DrawColor(picture[15 * lignes + colonnes]));
    }
}

static void DrawMenuPage(void)
{
    sftd_draw_textf(font, 30, 50, YELLOW, 8, "EASY");
    sftd_draw_textf(font, 24, 120, YELLOW, 8, "MEDIUM");
    sftd_draw_textf(font, 30, 190, YELLOW, 8, "HARD");

    for (i = 0; i < 3; i++) {
        for (j = 0; j < 3; j++)
            DrawSlot(i, j);
    }

    if (!Level[9 * page_courante].unlocked)
        sftd_draw_textf(font, 93, 230, WHITE, 8, "SOLVE %d MORE PICTURES TO UNLOCK!", 5 * page_courante - succes);
}

static void DrawPuzzleBottom(void)
{
    for (colonnes = 0; colonnes < 15; colonnes++) {
        if (held_mode && colonnes == select_colonne)
            continue;
        for (lignes = 0; lignes < 15; lignes++) {
            sf2d_draw_rectangle(40 + 16 * colonnes, 16 * lignes, 16, 16, BLACK);
            sf2d_draw_rectangle(41 + 16 * colonnes, 1 + 16 * lignes, 14, 14,
                                DrawColor(level_courant_bottom[15 * lignes + colonnes]));
        }
    }

    if (held_mode) {
        int px = Stylus.px;
        for (lignes = 0; lignes < 15; lignes++) {
            sf2d_draw_rectangle(px - 10, 20 * lignes - 30, 20, 20, BLACK);
            sf2d_draw_rectangle(px - 9, 20 * lignes - 29, 18, 18,
                                DrawColor(level_courant_bottom[15 * lignes + select_colonne]));
        }
    }

    if (victory) {
        sf2d_draw_rectangle(88, 68, 145, 106, HALF_BLACK);
        sftd_draw_textf(font, 93, 70, WHITE, 48, "WELL");
        sftd_draw_textf(font, 90, 120, WHITE, 48, "DONE!");
    }
}

void printBottom(void)
{
    sf2d_start_frame(GFX_BOTTOM, GFX_LEFT);
    if (menu_mode)
        DrawMenuPage();
    else if (game_mode)
        DrawPuzzleBottom();
    sf2d_end_frame();
}

/* ------------------------------------------------------------------------------------------
 * Start-up, frame loop, shutdown
 * ------------------------------------------------------------------------------------------ */

// Everything before the first pass of the loop: screens, shuffle seed, font, colours, boards, progress.
void StartGame(void)
{
    sf2d_init();
    srand((u32)osGetTime());
    sf2d_set_clear_color(0x9B6432FF);
    sf2d_set_vblank_wait(0);
    sftd_init();
    font = sftd_load_font_mem(MiniSet2_ttf, MiniSet2_ttf_size);
    InitColors();
    InitGame();
    Load();
    InitMenu();
}

// One pass of the loop: the input, then both screens. False when SELECT ends the game (that
// pass draws nothing).
bool PlayFrame(void)
{
    ManageInput();
    if (hidKeysDown() & KEY_SELECT)
        return false;
    printTop();
    printBottom();
    sf2d_swapbuffers();
    return true;
}

// Everything after the loop, in the reverse order of StartGame.
void StopGame(void)
{
    sftd_free_font(font);
    font = NULL;
    sf2d_free_texture(Palette.texture);
    Palette.texture = NULL;
    sftd_fini();
    sf2d_fini();
}

int main(void)
{
    StartGame();

    while (aptMainLoop()) {
        if (!PlayFrame())
            break;
    }

    StopGame();
    return 0;
}
