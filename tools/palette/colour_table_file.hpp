// Reads assets/palette/colours.txt: 20 rows of 21 colours written RRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "palette_size.h"

namespace palette {

constexpr int kRows = 20;
constexpr int kColumns = 21;
constexpr int kColours = kRows * kColumns;

// Colour index r * 21 + c as 0xRRGGBB. Throws std::runtime_error naming file and line.
std::array<std::uint32_t, kColours> read_colour_table(const std::filesystem::path& file);

// The chart's geometry: where the swatch of grid point (row, column) starts.
constexpr int kChartWidth = PALETTE_WIDTH;
constexpr int kChartHeight = PALETTE_HEIGHT;
constexpr int kSwatchWidth = 20;
constexpr int kSwatchHeight = 25;
constexpr int sample_x(int column) { return 68 + kSwatchWidth * column; }
constexpr int sample_y(int row) { return 123 + kSwatchHeight * row; }

}  // namespace palette
