// make-icon PICTURE.txt COLOURS.txt SIZE OUT.png: one of the game's pictures as a square
// SIZE x SIZE application icon, whole pixels per cell, centred, its background see-through.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "colour_table_file.hpp"
#include "image/png_file.hpp"
#include "picture_file.hpp"

namespace {

using Cells = std::array<std::uint16_t, pictures::kCells>;

// The cells joined to the picture's edge in the colour of its top-left corner: the background.
std::vector<bool> background_cells(const Cells& cells)
{
    // A flood fill from the border. An area of the background colour that is enclosed by other
    // colours is not reached and stays opaque in the icon.
    constexpr int side = pictures::kSide;
    const std::uint16_t background = cells[0];
    std::vector<bool> reached(cells.size(), false);
    std::vector<int> waiting;
    for (int i = 0; i < side; ++i) {
        // All four edges are starting points, because the picture may cut the background into
        // separate parts. Corners are queued twice, which the test on taking a cell out absorbs.
        for (const int cell : {i, (side - 1) * side + i, i * side, i * side + side - 1}) waiting.push_back(cell);
    }
    while (!waiting.empty()) {
        const int cell = waiting.back();
        waiting.pop_back();
        // Cells are tested when taken out, not when queued, so one may wait several times but
        // spreads only once; this is what ends the loop.
        if (reached[cell] || cells[cell] != background) continue;
        reached[cell] = true;
        const int row = cell / side;
        const int column = cell % side;
        // The row and column tests keep the fill inside the grid and stop it wrapping: with 15
        // cells a side, cell 14 plus 1 would be the first cell of the next row.
        if (row > 0) waiting.push_back(cell - side);
        if (row < side - 1) waiting.push_back(cell + side);
        if (column > 0) waiting.push_back(cell - 1);
        if (column < side - 1) waiting.push_back(cell + 1);
    }
    return reached;
}

platform::RgbaImage icon_image(const Cells& cells, const std::array<std::uint32_t, palette::kColours>& colours,
                               int size)
{
    constexpr int side = pictures::kSide;
    const int cell_size = std::max(1, size / side);
    // With 15 cells a side, a size of 64 gives cells of 4 pixels, 60 in all, and a margin of 2. An
    // odd remainder leaves the extra pixel at the right and bottom.
    const int margin = (size - cell_size * side) / 2;
    const std::vector<bool> see_through = background_cells(cells);
    // All bytes start at 0, so pixels skipped below, in the margin or the background, stay fully
    // transparent.
    platform::RgbaImage image{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4, 0)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int row = (y - margin) / cell_size;
            const int column = (x - margin) / cell_size;
            // The margin needs its own test, as division rounds towards zero: with a margin of 2
            // and cells of 4, y = 0 would also give row 0.
            if (y < margin || x < margin || row >= side || column >= side) continue;
            const int cell = row * side + column;
            if (see_through[cell]) continue;
            const std::uint32_t colour = colours[cells[cell]];
            std::uint8_t* pixel = &image.bytes[(static_cast<size_t>(y) * size + x) * 4];
            // The colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the
            // casts drop the higher bits.
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 0xFF;
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: make-icon PICTURE.txt COLOURS.txt SIZE OUT.png\n";
        return 2;
    }
    try {
        const int size = std::stoi(argv[3]);
        // The lower limit leaves at least one pixel for each cell. An argument that is not a
        // number makes std::stoi throw, which ends in the same handler.
        if (size < pictures::kSide || size > 1024) throw std::runtime_error("SIZE must be 15 to 1024");
        const auto picture = pictures::read_picture(argv[1]);
        const auto colours = palette::read_colour_table(argv[2]);
        platform::write_png(argv[4], icon_image(picture.cells, colours, size));
    } catch (const std::exception& error) {
        std::cerr << "make-icon: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
