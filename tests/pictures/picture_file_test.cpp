// The readable picture format: a good file, and every way a file can be wrong naming its line.
#include <gtest/gtest.h>

#include <string>

#include "picture_file.hpp"

namespace {

std::string rows(const std::string& row, int count = 15)
{
    std::string text;
    for (int n = 0; n < count; ++n) text += row + "\n";
    return text;
}

const std::string kHeader = "A test picture.\n\npicture 7\n. = 419  white\n# = 400\nrows\n";

TEST(PictureFile, ReadsLegendAndRowsRowMajor)
{
    // The two '#' sit in opposite corners, so a swapped or shifted order shows: a cell's index is
    // row * 15 + column, which puts the last one at 14 * 15 + 14 = 224.
    const std::string text = kHeader + "#..............\n" + rows("...............", 13) + "..............#\n";
    const auto picture = pictures::parse_picture(text, "t.txt");
    EXPECT_EQ(picture.index, 7);
    EXPECT_EQ(picture.description, "A test picture.");
    EXPECT_EQ(picture.cells[0], 400);
    EXPECT_EQ(picture.cells[1], 419);
    EXPECT_EQ(picture.cells[15], 419);
    EXPECT_EQ(picture.cells[224], 400);
}

TEST(PictureFile, ErrorsNameTheFileAndLine)
{
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"no picture line\n", "t.txt:1: no \"picture N\" line"},
        {"picture 84\n", "t.txt:1: the picture line needs an index from 0 to 83"},
        {"picture 1\n. = 420\n", "t.txt:2: colour index must be from 0 to 419"},
        {"picture 1\n.=419\n", "t.txt:2: a legend line reads"},
        {"picture 1\n. = 419\n. = 400\n", "t.txt:3: character '.' is in the legend twice"},
        {"picture 1\nrows\n", "t.txt:2: the legend is empty"},
        {kHeader + rows("...............", 3) + "....\n", "t.txt:10: a row has 15 characters, this one has 4"},
        {kHeader + "......x........\n", "t.txt:7: character 'x' is not in the legend"},
        {kHeader + rows("...............", 14), "t.txt:20: expected 15 rows, found 14"},
        {kHeader + rows("...............") + "more\n", "t.txt:22: text after the 15 rows"},
    };
    for (const auto& c : cases) {
        try {
            pictures::parse_picture(c.text, "t.txt");
            // Reached only when the parser throws nothing; the failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const pictures::PictureError& error) {
            // Searching back from position 0 can match only at the start, so each expected message
            // is a prefix and the wording after it is free.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

}  // namespace
