// contact-sheet OUT.png: every picture of the game with its stage number and title, one menu page
// per row (EASY, MEDIUM, HARD left to right), in the colours the game draws them with.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "image/png_file.hpp"
#include "niveau.h"
#include "render/canvas.hpp"
#include "text/text.hpp"
#include "variables.h"

namespace {

constexpr int kCell = 8;                  // pixels per picture cell
constexpr int kPictureSide = 15 * kCell;  // 120
constexpr int kLabelHeight = 36;          // two lines of size-16 text
constexpr int kGap = 14;
// A tile includes the gap on its right and below it, so tiles can be placed edge to edge.
constexpr int kTileWidth = kPictureSide + kGap;
constexpr int kTileHeight = kLabelHeight + kPictureSide + kGap;
constexpr int kColumns = 9;
constexpr int kRows = 10;  // nine menu pages, then the three pictures the menu stands in with
constexpr std::uint32_t kBackground = 0x9B6432FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00FF;
constexpr std::uint32_t kBlack = 0x000000FF;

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

// Needs the font loaded and the game's tables set up. The point left, top is the label's corner;
// the picture starts kLabelHeight below it.
void draw_tile(platform::Canvas& sheet, int picture, int left, int top)
{
    char number[16];
    // Stage numbers count from 1, so picture 0 is labelled 01.
    std::snprintf(number, sizeof number, "%02d", picture + 1);
    platform::draw_text(sheet, *font, left, top, kYellow, 16, picture < 81 ? number : "--");
    platform::draw_text(sheet, *font, left + 24, top, kWhite, 8, difficulty_of(picture));
    platform::draw_text(sheet, *font, left, top + 18, kWhite, 16, title_of(picture));
    const int y0 = top + kLabelHeight;
    platform::fill_rect(sheet, left, y0, kPictureSide, kPictureSide, kBlack);
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 15; ++column)
            platform::fill_rect(sheet, left + column * kCell, y0 + row * kCell, kCell, kCell,
                                drawing_colour(level[picture][row * 15 + column]));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: contact-sheet OUT.png\n";
        return 2;
    }
    // The libraries start before the font is loaded, and the font, colours and game data are
    // prepared before the first tile reads them.
    sf2d_init();
    sftd_init();
    font = sftd_load_font_mem(MiniSet2_ttf, MiniSet2_ttf_size);
    if (font == nullptr) {
        std::cerr << "contact-sheet: the embedded font cannot be loaded\n";
        return 1;
    }
    InitColors();
    InitGame();

    // One extra gap makes the left and top margins: 14 + 9 * 134 = 1220 wide and 14 + 10 * 170 =
    // 1714 high.
    const int width = kGap + kColumns * kTileWidth;
    const int height = kGap + kRows * kTileHeight;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    platform::Canvas sheet{pixels.data(), width, height};
    platform::clear(sheet, kBackground);
    // Nine pictures fill a row, so picture 83 lands in column 2 of row 9, at 282, 1544.
    for (int picture = 0; picture < 84; ++picture)
        draw_tile(sheet, picture, kGap + (picture % 9) * kTileWidth, kGap + (picture / 9) * kTileHeight);

    platform::RgbaImage image{width, height, {}};
    image.bytes.resize(pixels.size() * 4);
    // Shifts of 24, 16, 8 and 0 write red, green, blue, alpha in that order whatever the machine's
    // byte order.
    for (std::size_t p = 0; p < pixels.size(); ++p)
        for (int c = 0; c < 4; ++c) image.bytes[p * 4 + c] = static_cast<std::uint8_t>(pixels[p] >> (24 - 8 * c));
    try {
        platform::write_png(argv[1], image);
    } catch (const platform::PngError& error) {
        std::cerr << "contact-sheet: " << error.what() << "\n";
        return 1;
    }
    // Font and texture are released before the libraries they belong to shut down.
    sftd_free_font(font);
    sf2d_free_texture(Palette.texture);
    sftd_fini();
    sf2d_fini();
    std::cout << argv[1] << ": " << width << " x " << height << "\n";
    return 0;
}
