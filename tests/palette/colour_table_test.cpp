// The colour table sampled from the embedded chart: every entry, the byte order of stored and
// drawing colours, where the samples are taken, and the fallback when no texture can be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "niveau.h"
#include "render/textures.hpp"
#include "variables.h"

namespace {

// The 420 colours the chart must give, written RRGGBB, one row of the grid per line.
const char* const kExpectedRows[20] = {
    "270000 420000 580000 700000 870000 9D0000 B90000 D50101 DF0303 EC0707 FC0404 FE3B3B FF5252 FF6363 FF7E7E FF9494 FFACAC FFCFCF FFE0E0 FFEDED FFFFFF",
    "2F0C00 491300 5E1800 761F00 832200 962700 AE2D00 CD3500 E33B00 FB4100 FF4F11 FF5A20 FF6631 FF7241 FF7D50 FF885E FF9672 FFAF93 FFC7B3 FFD7C9 FFECE5",
    "311600 421E00 4B2200 572700 723300 833B00 9A4500 B14F00 C45800 DB6200 ED6A00 F96F00 FF8522 FF9138 FF9A49 FFA55C FFB070 FFC291 FFD2AE FFDFC6 FFF1E5",
    "312300 443000 583E00 6D4D00 805A00 966A00 BA8300 C98E00 E09E00 FFB400 FFBD1D FFC436 FFCB4D FFCF5C FFD776 FFDA80 FFE096 FFE7AE FFEDC1 FFF5DC FFFBF1",
    "2A2800 3F3B00 575200 645E00 726B00 807800 938A00 ACA200 C1B600 D4C800 E5D800 F4E600 FFF000 FFF32F FFF449 FFF55C FFF774 FFF998 FFFAAB FFFBBF FFFCD2",
    "212A00 2E3B00 3C4D00 475C00 597200 678500 769800 8BB300 A5D400 B8ED00 C6FF00 CFFF27 D5FF44 D9FF55 DEFF6B E7FF94 ECFFA9 F0FFBA F3FFCB F7FFD9 FBFFEC",
    "092900 0C3800 0E4400 125700 166800 1A7C00 1F9400 24AB00 28BD00 2DD400 32EC00 36FF00 60FF35 73FF4D 8CFF6D B3FF9F D0FFC3 DCFFD2 E7FFE0 F6FFF3 FFFFFF",
    "002712 003D1D 004420 005C2B 007939 008F43 00B053 00C85E 00DC68 00FB76 1DFF87 42FF9B 64FFAD 82FFBD 9BFFCA B7FFD9 C3EDD7 E5FFF1 F3FFF9 F2F6F4 FFFFFF",
    "00201A 00352A 004638 005746 006B56 007E65 019B7C 00B18E 00CBA2 00EFBF 00FFCC 1EFFD2 3BFFD8 5AFFDE 6FFFE2 87FFE7 9DFFEB B0FFEF C6FFF4 DEFFF8 EFFFFC",
    "002020 003332 003D3C 00504F 006867 007B7A 008E8C 00A9A7 00BFBD 00D0CE 00DEDB 00F4F1 00FFFC 1DFFFC 3AFFFD 52FFFD 6BFFFD 8CFFFE AEFFFE CBFFFE E8FFFF",
    "001623 00273D 003858 004268 005485 00629B 0070B0 0081CB 0095EA 00A2FF 14A9FF 35B5FF 47BCFF 5FC5FF 80D1FF 9FDCFF B7E5FF CDEDFF E0F4FF ECF8FF FFFFFF",
    "000917 001029 001535 001A42 001D49 002357 002E74 003687 0042A6 0050C8 005FED 0368FF 2079FF 3385FF 4E95FF 6BA6FF 9BC3FF BAD6FF D4E5FF EDF4FF FFFFFF",
    "000111 00032C 00043A 000549 00065A 000874 000A91 000DBC 0011EA 0D1EFF 2534FF 424FFF 5E69FF 7680FF 9199FF ABB1FF C6CAFF DEE0FF ECEDFF F8F8FF FFFFFF",
    "090012 150029 260049 2F005A 39006F 440083 50019A 5600A7 5F00B8 6A00CD 7B00ED 8400FF 8D12FF 9829FF 9E36FF AD55FF B96DFF C78AFF D6ABFF E4C6FF F1E3FF",
    "040005 16001B 290033 350042 460058 530068 62007B 72008E 8500A6 9900BF AC00D7 CC01FF D736FF DC4EFF E372FF EB9AFF F0B3FF F6D4FF FAE8FF FEFBFF FFFFFF",
    "190018 290028 330031 3B0039 450042 4C004A 61005D 6E006A 80007B 990094 B000AA C700C0 DB00D4 FA00F1 FF53F9 FF7BFA FF91FB FFB7FC FFBEFC FFC7FC FFE6FC",
    "1D0014 310021 3D002A 4C0034 59003D 660046 73004E 940065 A60071 BA007F CC008B DE0097 F005A5 FF05B0 FF26BA FF3BC1 FF4FC7 FF69CF FF87D9 FFB0E6 FFD6F2",
    "230010 38001A 4A0023 5C002B 700035 82003D 940046 A8004F BD0059 CF0061 DE0068 F00071 FF0078 FF1C87 FF409A FF63AD FF7AB9 FF94C6 FFB2D7 FFD1E7 FFF0F7",
    "110004 240008 36000D 470011 590015 6B0019 7D001D 910022 A30026 B5002B C7002F D90033 EB0037 FC003B FC0D45 FC3060 FC587F FC6D8E FC90A9 FCB8C8 FCD7DF",
    "000000 121212 1A1A1A 262626 363636 454545 525252 5E5E5E 6B6B6B 7A7A7A 8F8F8F A1A1A1 BDBDBD C9C9C9 D6D6D6 E3E3E3 E8E8E8 EBEBEB F2F2F2 FAFAFA FFFFFF",
};

// Reads the grid row by row, so a colour's index is row * 21 + column. Index 29, for example, is
// row 1, column 8: E33B00.
std::vector<std::uint32_t> expected_colours()
{
    std::vector<std::uint32_t> colours;
    for (const char* row : kExpectedRows) {
        std::istringstream words(row);
        std::string word;
        while (words >> word) colours.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    }
    return colours;
}

// A stored entry holds the chart's bytes R, G, B, A as a little-endian word.
std::uint32_t stored_word(std::uint32_t rrggbb)
{
    // For E33B00 the parts are r = E3, g = 3B and b = 00, which pack with full alpha into
    // FF003BE3.
    const std::uint32_t r = rrggbb >> 16 & 0xFF, g = rrggbb >> 8 & 0xFF, b = rrggbb & 0xFF;
    return r | g << 8 | b << 16 | 0xFFu << 24;
}

// Packs a chart pixel in the same order as stored_word(), so the two compare directly. There is no
// bounds check: x must be below 550 and y below 860.
std::uint32_t chart_pixel(int x, int y)
{
    const unsigned char* p = &PALETTE_img.pixel_data[4 * (y * PALETTE_img.width + x)];
    // The alpha byte is cast before its shift because it would otherwise be a signed int, and 255
    // << 24 does not fit in one.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

class ColourTable : public ::testing::Test {
protected:
    // The texture limit outlives a single test. It is lifted here, which also happens after a
    // failed assertion, so that later tests can make textures again.
    void TearDown() override { platform::limit_texture_memory(std::numeric_limits<std::size_t>::max()); }
    testing_support::GameHarness game;
};

TEST_F(ColourTable, EveryEntryIsTheListedOpaqueColour)
{
    game.start();
    const auto expected = expected_colours();
    // Must stop the test on a wrong count, because the loop below indexes `expected` up to 419.
    ASSERT_EQ(expected.size(), 420u);
    for (int index = 0; index < 420; ++index)
        EXPECT_EQ(colors[index], stored_word(expected[index])) << "colour index " << index;
}

TEST_F(ColourTable, StoredWordHasRedLowAndTheDrawnCellHasRedHigh)
{
    game.start();
    EXPECT_EQ(colors[29], 0xFF003BE3u);
    // Fill the board with one index and read a cell back from the bottom screen.
    struct Case {
        std::uint16_t index;
        std::uint32_t drawn;
    };
    // The indices are the ends of the first row (0 and 20), one from the middle, and the start and
    // end of the last row, where 19 * 21 = 399. Index 29 is stored as FF003BE3 but drawn as
    // E33B00FF: the same four bytes in reverse.
    for (const Case c : {Case{0, 0x270000FF}, Case{20, 0xFFFFFFFF}, Case{29, 0xE33B00FF}, Case{399, 0x000000FF},
                         Case{400, 0x121212FF}, Case{419, 0xFFFFFFFF}}) {
        menu_mode = false;
        game_mode = true;
        // With every cell alike, the one that is read back must show the index under test.
        for (auto& cell : level_courant_bottom) cell = c.index;
        printBottom();
        sf2d_swapbuffers();
        // Cells are 16 pixels apart, starting at 41, 1. Column 7, row 7 therefore begins at 153,
        // 113, and the read is 3 pixels inside it, at 156, 116, clear of the cell's edge.
        EXPECT_EQ(game.bottom().at(41 + 16 * 7 + 3, 1 + 16 * 7 + 3), c.drawn) << "colour index " << c.index;
    }
}

TEST_F(ColourTable, SamplesAreTakenAtTheTopLeftOfEachSwatch)
{
    game.start();
    // Swatches step 20 pixels across and 25 down from 68, 123, so one row down is 123 + 25 = 148,
    // and column 20 is 68 + 400 = 468.
    EXPECT_EQ(colors[21], chart_pixel(68, 148));   // row 1, column 0
    EXPECT_EQ(colors[20], chart_pixel(468, 123));  // row 0, column 20
    // Each swatch is uniform, so a sample one pixel off still reads the same colour.
    for (int index : {0, 21, 210, 419}) {
        // Index 210 is column 0, row 10, which gives 68, 373. Index 419 is column 20, row 19,
        // which gives 468, 598.
        const int x = 68 + 20 * (index % 21), y = 123 + 25 * (index / 21);
        EXPECT_EQ(chart_pixel(x + 1, y + 1), colors[index]) << "colour index " << index;
        // The last pixel of a 20 x 25 swatch. Together with the one near the top left, it shows
        // that the sampled corner belongs to the swatch and not to a neighbour.
        EXPECT_EQ(chart_pixel(x + 19, y + 24), colors[index]) << "colour index " << index;
    }
}

TEST_F(ColourTable, ChartIsOpaqueAndOfTheExpectedSize)
{
    EXPECT_EQ(PALETTE_img.width, 550u);
    EXPECT_EQ(PALETTE_img.height, 860u);
    EXPECT_EQ(PALETTE_img.bytes_per_pixel, 4u);
    // Every fourth byte is alpha. ASSERT ends the test at the first bad pixel, where EXPECT could
    // report up to 473,000 of them.
    for (unsigned p = 0; p < 550u * 860u; ++p)
        ASSERT_EQ(PALETTE_img.pixel_data[4 * p + 3], 255) << "pixel " << p % 550 << "," << p / 550;
}

TEST_F(ColourTable, WithoutMemoryForTheTextureTheChartGivesTheSameTable)
{
    // The limit has to be in place before start(), which is what samples the table.
    platform::limit_texture_memory(0);
    game.start();
    // Proves that the texture really was refused. Without this check the test could pass by the
    // ordinary path and say nothing about the fallback.
    EXPECT_EQ(Palette.texture, nullptr);
    const auto expected = expected_colours();
    for (int index = 0; index < 420; ++index)
        EXPECT_EQ(colors[index], stored_word(expected[index])) << "colour index " << index;
}

}  // namespace
