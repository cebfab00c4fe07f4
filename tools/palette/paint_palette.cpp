// paint-palette COLOURS.txt OUT.png: paints the colour chart the game samples its colours from.
// Each colour is a uniform 20 x 25 swatch whose top-left pixel is its sample point, on grey.
#include <iostream>

#include "colour_table_file.hpp"
#include "image/png_file.hpp"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: paint-palette COLOURS.txt OUT.png\n";
        return 2;
    }
    try {
        const auto table = palette::read_colour_table(argv[1]);
        platform::RgbaImage chart;
        chart.width = palette::kChartWidth;
        chart.height = palette::kChartHeight;
        chart.bytes.assign(static_cast<std::size_t>(chart.width) * chart.height * 4, 0);
        // Does no bounds check: the last swatch ends at x = 68 + 21 * 20 - 1 = 487 and y = 123 +
        // 20 * 25 - 1 = 622, so the chart must be at least 488 x 623.
        auto put = [&](int x, int y, std::uint32_t rgb) {
            std::uint8_t* p = &chart.bytes[(static_cast<std::size_t>(y) * chart.width + x) * 4];
            // Storing into a byte keeps the low 8 bits, so the shifts need no mask: 0x112233 gives
            // 0x11, 0x22, 0x33.
            p[0] = rgb >> 16;
            p[1] = rgb >> 8;
            p[2] = rgb;
            p[3] = 255;
        };
        // Grey goes over the whole chart first, as the swatches are painted on top of it.
        for (int y = 0; y < chart.height; ++y)
            for (int x = 0; x < chart.width; ++x) put(x, y, 0x808080);
        // Swatch size equals the spacing of the sample points, so neighbouring swatches touch
        // without overlapping.
        for (int row = 0; row < palette::kRows; ++row)
            for (int column = 0; column < palette::kColumns; ++column)
                for (int dy = 0; dy < palette::kSwatchHeight; ++dy)
                    for (int dx = 0; dx < palette::kSwatchWidth; ++dx)
                        put(palette::sample_x(column) + dx, palette::sample_y(row) + dy,
                            table[row * palette::kColumns + column]);
        platform::write_png(argv[2], chart);
    } catch (const std::exception& error) {
        std::cerr << "paint-palette: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
