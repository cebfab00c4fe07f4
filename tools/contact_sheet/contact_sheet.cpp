// contact-sheet OUT.png: every picture of the game with its stage number and title, one menu page
// per row (EASY, MEDIUM, HARD left to right), in the colours the game draws them with.
// contact-sheet --before FOLDER OUT.png: only the pictures that differ from those of the picture
// files in FOLDER (an older assets/pictures), each as it was there (left) and as it is now (right).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "image/png_file.hpp"
#include "niveau.h"
#include "picture_file.hpp"
#include "render/canvas.hpp"
#include "text/text.hpp"
#include "variables.h"

namespace {

constexpr int kCell = 8;                  // pixels per picture cell
constexpr int kPictureSide = 15 * kCell;  // 120
constexpr int kLabelHeight = 36;          // two lines of size-16 text
constexpr int kGap = 14;
constexpr int kGroupGap = 3 * kGap;  // between one before-and-after pair and the next
constexpr int kTileWidth = kPictureSide + kGap;
constexpr int kTileHeight = kLabelHeight + kPictureSide + kGap;
constexpr int kPairsPerRow = 4;
constexpr std::uint32_t kBackground = 0x9B6432FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00FF;
constexpr std::uint32_t kBlack = 0x000000FF;

// One picture on the sheet: its index, the 225 colour indices to draw and the small word beside
// its number (the difficulty, or BEFORE / AFTER).
struct Tile {
    int picture;
    const std::uint16_t* cells;
    const char* note;
};

// How tiles are set out: so many to a row, in groups of `group` with a wider gap between groups.
struct Layout {
    int tiles_per_row;
    int group;
};

// Reverses the four bytes, since colors keeps red in the lowest byte and the canvas wants it in
// the highest: 0xFF332211 becomes 0x112233FF.
std::uint32_t drawing_colour(std::uint16_t index)
{
    const std::uint32_t c = colors[index];
    return (c & 0xFF) << 24 | (c & 0xFF00) << 8 | (c >> 8 & 0xFF00) | c >> 24;
}

// Level is read for pictures 0 to 80 only; 81 to 83 take their titles from the list here. A
// picture above 83 would read past its end.
const char* title_of(int picture)
{
    static const char* const special[] = {"QUESTION MARK", "NO ENTRY", "PADLOCK"};
    return picture < 81 ? Level[picture].name : special[picture - 81];
}

// The mode is used directly as an index, so it must be 0, 1 or 2.
const char* difficulty_of(int picture)
{
    static const char* const words[] = {"EASY", "MEDIUM", "HARD"};
    return picture < 81 ? words[Level[picture].mode] : "MENU";
}

void draw_tile(platform::Canvas& sheet, const Tile& tile, int left, int top)
{
    char number[16];
    std::snprintf(number, sizeof number, "%02d", tile.picture + 1);
    platform::draw_text(sheet, *font, left, top, kYellow, 16, tile.picture < 81 ? number : "--");
    platform::draw_text(sheet, *font, left + 24, top, kWhite, 8, tile.note);
    platform::draw_text(sheet, *font, left, top + 18, kWhite, 16, title_of(tile.picture));
    const int y0 = top + kLabelHeight;
    platform::fill_rect(sheet, left, y0, kPictureSide, kPictureSide, kBlack);
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 15; ++column)
            platform::fill_rect(sheet, left + column * kCell, y0 + row * kCell, kCell, kCell,
                                drawing_colour(tile.cells[row * 15 + column]));
}

int left_of(int column, const Layout& layout) { return kGap + column * kTileWidth + column / layout.group * kGroupGap; }

void write_sheet(const std::vector<Tile>& tiles, const Layout& layout, const char* path)
{
    const int rows = (static_cast<int>(tiles.size()) + layout.tiles_per_row - 1) / layout.tiles_per_row;
    const int width = left_of(layout.tiles_per_row, layout) - (layout.tiles_per_row % layout.group ? 0 : kGroupGap);
    const int height = kGap + rows * kTileHeight;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    platform::Canvas sheet{pixels.data(), width, height};
    platform::clear(sheet, kBackground);
    for (std::size_t n = 0; n < tiles.size(); ++n) {
        const int column = static_cast<int>(n) % layout.tiles_per_row, row = static_cast<int>(n) / layout.tiles_per_row;
        draw_tile(sheet, tiles[n], left_of(column, layout), kGap + row * kTileHeight);
    }
    platform::RgbaImage image{width, height, {}};
    image.bytes.resize(pixels.size() * 4);
    for (std::size_t p = 0; p < pixels.size(); ++p)
        for (int c = 0; c < 4; ++c) image.bytes[p * 4 + c] = static_cast<std::uint8_t>(pixels[p] >> (24 - 8 * c));
    platform::write_png(path, image);
    std::cout << path << ": " << width << " x " << height << "\n";
}

std::vector<Tile> every_picture()
{
    std::vector<Tile> tiles;
    for (int picture = 0; picture < 84; ++picture) tiles.push_back({picture, level[picture], difficulty_of(picture)});
    return tiles;
}

std::vector<Tile> changed_pictures(const std::vector<pictures::Picture>& before)
{
    std::vector<Tile> tiles;
    for (int picture = 0; picture < 84; ++picture) {
        const std::uint16_t* old_cells = before[picture].cells.data();
        if (std::memcmp(old_cells, level[picture], sizeof level[picture]) == 0) continue;
        tiles.push_back({picture, old_cells, "BEFORE"});
        tiles.push_back({picture, level[picture], "AFTER"});
    }
    return tiles;
}

int usage()
{
    std::cerr << "usage: contact-sheet OUT.png\n"
                 "       contact-sheet --before FOLDER OUT.png   (the pictures changed since FOLDER's files)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool compare = argc == 4 && std::strcmp(argv[1], "--before") == 0;
    if (argc != 2 && !compare) return usage();
    if (argc == 2 && argv[1][0] == '-') return usage();
    const char* out = argv[argc - 1];

    std::vector<pictures::Picture> before;
    if (compare) {
        try {
            before = pictures::read_picture_folder(argv[2]);
        } catch (const std::exception& error) {  // a bad picture file, or no such folder
            std::cerr << "contact-sheet: " << error.what() << "\n";
            return 2;
        }
    }
    sf2d_init();
    sftd_init();
    font = sftd_load_font_mem(MiniSet2_ttf, MiniSet2_ttf_size);
    if (font == nullptr) {
        std::cerr << "contact-sheet: the embedded font cannot be loaded\n";
        return 1;
    }
    InitColors();
    InitGame();

    const std::vector<Tile> tiles = compare ? changed_pictures(before) : every_picture();
    int status = 0;
    if (tiles.empty()) {
        std::cerr << "contact-sheet: no picture differs from those in " << argv[2] << "\n";
        status = 1;
    } else {
        try {
            write_sheet(tiles, compare ? Layout{2 * kPairsPerRow, 2} : Layout{9, 9}, out);
        } catch (const platform::PngError& error) {
            std::cerr << "contact-sheet: " << error.what() << "\n";
            status = 1;
        }
    }
    sftd_free_font(font);
    sf2d_free_texture(Palette.texture);
    sftd_fini();
    sf2d_fini();
    return status;
}
