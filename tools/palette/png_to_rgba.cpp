// png-to-rgba IN.png OUT.rgba: decodes the colour chart into raw R, G, B, A bytes for embedding,
// checking its size so that a wrong chart fails the build instead of the game.
#include <fstream>
#include <iostream>
#include <string>

#include "colour_table_file.hpp"
#include "image/png_file.hpp"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: png-to-rgba IN.png OUT.rgba\n";
        return 2;
    }
    try {
        const auto image = platform::read_png(argv[1]);
        if (image.width != palette::kChartWidth || image.height != palette::kChartHeight) {
            std::cerr << argv[1] << ": is " << image.width << " x " << image.height << ", expected "
                      << palette::kChartWidth << " x " << palette::kChartHeight << "\n";
            return 1;
        }
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
        if (!out.flush()) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "png-to-rgba: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
