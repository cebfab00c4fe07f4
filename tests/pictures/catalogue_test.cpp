// The picture catalogue after InitGame, its titles, and the picture table compiled from the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "niveau.h"
#include "variables.h"

namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { InitGame(); }
    testing_support::GameHarness game;  // fresh globals
};

TEST_F(Catalogue, DefaultsFollowThePositionOnThePage)
{
    for (int k = 0; k < 81; ++k) {
        const int position = k % 9;
        SCOPED_TRACE("entry " + std::to_string(k));
        EXPECT_EQ(Level[k].mode, position / 3);
        EXPECT_EQ(Level[k].allowed, position < 6);  // HARD pictures may not be previewed
        EXPECT_EQ(Level[k].unlocked, k < 18);       // the first two pages
        EXPECT_EQ(Level[k].selected, k == 0);
        EXPECT_FALSE(Level[k].finished);
        EXPECT_EQ(Level[k].texture, nullptr);
    }
}

TEST_F(Catalogue, TitlesAreShortUpperCaseAndGivenOnesStandAsWritten)
{
    for (int k = 0; k < 81; ++k) {
        const std::string title = Level[k].name;
        SCOPED_TRACE("stage " + std::to_string(k + 1) + " \"" + title + "\"");
        EXPECT_FALSE(title.empty());
        EXPECT_LE(title.size(), 12u);
        for (char c : title) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
    }
    struct Stage {
        int number;
        const char* title;
    };
    for (const Stage s : {Stage{1, "TV"}, Stage{21, ":D"}, Stage{16, "YING YANG"}, Stage{31, "BASKET BALL"},
                          Stage{69, "."}, Stage{70, "LIGHT BULE"}, Stage{80, "EYE OF HORUS"}, Stage{81, "BEE"}})
        EXPECT_STREQ(Level[s.number - 1].name, s.title);
}

// A picture written as rows of characters, with what each character stands for.
struct DrawnPicture {
    int index;
    const char* rows[15];
};

// clang-format off
const DrawnPicture kGivenPictures[] = {
    {81, {"###############", "###############", "###ooooooooo###", "###ooooooooo###", "###ooooooooo###",
          "#########ooo###", "######oooooo###", "######oooooo###", "######oooooo###", "###############",
          "######oooo#####", "######oooo#####", "######oooo#####", "###############", "###############"}},
    {82, {"...............", ".....xxxxx.....", "...xx.....xx...", "..xx........x..", "..x.x.......x..",
          ".x...x.......x.", ".x....x......x.", ".x.....x.....x.", ".x......x....x.", ".x.......x...x.",
          "..x.......x.x..", "..x........xx..", "...xx.....xx...", ".....xxxxx.....", "..............."}},
    {83, {"...............", "....#######....", "...#########...", "...##.....##...", "...##.....##...",
          "...##.....##...", "...#########...", "..###########..", "..###########..", "..###########..",
          "..###########..", "..###########..", "...#########...", "...............", "..............."}},
    {0, {"...........#...", "..........#....", "....#....#.....", ".....#..#......", "......##.......",
         "..##########...", ".##.......###..", ".##.......#.#..", ".##.......###..", ".##.......#.#..",
         ".##.......###..", ".##.......###..", ".##.......###..", "..##########...", "..............."}},
};
// clang-format on

u16 index_of(char c)
{
    switch (c) {
    case '.':
        return 419;
    case '#':
        return 400;
    case 'o':
        return 29;
    case 'x':
        return 9;
    }
    ADD_FAILURE() << "no colour for '" << c << "'";
    return 0;
}

TEST(PictureTable, GivenPicturesMatchCellForCell)
{
    for (const auto& picture : kGivenPictures)
        for (int row = 0; row < 15; ++row)
            for (int column = 0; column < 15; ++column)
                EXPECT_EQ(level[picture.index][row * 15 + column], index_of(picture.rows[row][column]))
                    << "picture " << picture.index << " row " << row << " column " << column;
    // Row-major: in the question mark, row 5 column 9 is orange and row 9 column 5 near-black.
    EXPECT_EQ(level[81][5 * 15 + 9], 29);
    EXPECT_EQ(level[81][9 * 15 + 5], 400);
}

std::set<std::vector<u16>> distinct_columns(int picture)
{
    std::set<std::vector<u16>> columns;
    for (int column = 0; column < 15; ++column) {
        std::vector<u16> cells;
        for (int row = 0; row < 15; ++row) cells.push_back(level[picture][row * 15 + column]);
        columns.insert(cells);
    }
    return columns;
}

TEST(PictureTable, EveryCellIsAColourAndEveryPictureIsAPuzzle)
{
    std::set<u16> used_overall;
    for (int picture = 0; picture < 84; ++picture) {
        std::set<u16> used;
        for (u16 cell : level[picture]) {
            EXPECT_LT(cell, 420) << "picture " << picture;
            used.insert(cell);
        }
        EXPECT_GE(used.size(), 2u) << "picture " << picture;
        EXPECT_LE(used.size(), 46u) << "picture " << picture;
        used_overall.insert(used.begin(), used.end());
        // A picture whose columns were nearly all equal would be solved by any shuffle.
        if (picture < 81) {
            EXPECT_GE(distinct_columns(picture).size(), 4u) << "picture " << picture;
        }
    }
    EXPECT_GE(used_overall.size(), 100u) << "the pictures should use many colours of the table";
}

}  // namespace

namespace {

// The largest difference on any channel between two stored colour words.
int channel_distance(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        largest = std::max(largest, std::abs(difference));
    }
    return largest;
}

// Two columns that differ in some cell but look the same on screen are a trap: swapped, the board
// looks whole, yet the victory check compares colour indices and never calls it solved. Columns
// must be equal or differ visibly somewhere (more than a few levels on one channel).
TEST(PictureTable, ColumnsThatDifferLookDifferent)
{
    constexpr int kVisibleDifference = 12;
    testing_support::GameHarness game;
    game.start();  // samples the colour table
    for (int picture = 0; picture < 81; ++picture) {
        for (int a = 0; a < 15; ++a) {
            for (int b = a + 1; b < 15; ++b) {
                bool equal = true;
                int largest = 0;
                for (int row = 0; row < 15; ++row) {
                    const u16 first = level[picture][row * 15 + a], second = level[picture][row * 15 + b];
                    equal = equal && first == second;
                    largest = std::max(largest, channel_distance(colors[first], colors[second]));
                }
                if (equal) continue;
                EXPECT_GT(largest, kVisibleDifference)
                    << "stage " << picture + 1 << " (" << Level[picture].name << "): columns " << a << " and " << b
                    << " differ by at most " << largest << " levels on a channel";
            }
        }
    }
}

}  // namespace
