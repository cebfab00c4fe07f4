// The text engine on a plain Canvas: pen and advances, glyph reuse across sizes, blending, glyph 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "freetype_reference.hpp"
#include "game_font.hpp"
#include "heap_counter.hpp"
#include "owned_canvas.hpp"
#include "text/text.hpp"

namespace {

using test_support::FreeTypeReference;
using test_support::OwnedCanvas;

constexpr std::uint32_t black = 0x000000FFu;
constexpr std::uint32_t white = 0xFFFFFFFFu;

class Text : public test_support::GameFont {
protected:
    // Measures and rasterises the same font bytes apart from the engine, so expected values do not
    // come from the code under test.
    FreeTypeReference reference{test_support::game_font_bytes()};
};

// What white text leaves on black at a given coverage: grey(0x80) is 0x808080FF, and grey(0)
// equals black.
std::uint32_t grey(std::uint32_t level) { return level << 24 | level << 16 | level << 8 | 0xFFu; }

TEST_F(Text, WidthIsTheSumOfTheGlyphAdvances)
{
    const std::string line = "Tile 42, go! {x}";
    ASSERT_FALSE(reference.has_kerning()) << "this sum leaves kerning out";
    for (const unsigned size : {8u, 12u, 16u}) {
        int advances = 0;
        for (const char c : line) advances += reference.glyph(reference.index_of(c), size).advance;
        // A fresh font for each size, because a glyph keeps the image of its first size: on a
        // shared font the widths at 12 and 16 would be scaled from those at 8.
        EXPECT_EQ(platform::text_width(*fresh_font(), size, line), advances) << "size " << size;
    }
}

TEST_F(Text, NothingHasNoWidth)
{
    EXPECT_EQ(platform::text_width(*font, 16, ""), 0);
    // Size 0 gives no width even for a letter that has one at 16.
    EXPECT_EQ(platform::text_width(*font, 0, "H"), 0);
    EXPECT_EQ(sftd_get_text_width(nullptr, 16, "H"), 0);
    EXPECT_EQ(sftd_get_text_width(font, 16, nullptr), 0);
    EXPECT_GT(sftd_get_text_width(font, 16, "H"), 0);
}

TEST_F(Text, ALineTooWideLosesItsMiddle)
{
    const std::string path = "screenshot saved: /home/player/Pictures/tesseravoltix/shot-2026-12-21_15-24-46.png";
    const int whole = platform::text_width(*font, 8, path);
    EXPECT_EQ(platform::fit_text_width(*font, 8, path, whole), path);
    // One pixel less than the whole is the smallest overflow, 60 a severe one, and half lies
    // between.
    for (const int width : {whole - 1, whole / 2, 60}) {
        const std::string fitted = platform::fit_text_width(*font, 8, path, width);
        // The path has no three dots in a row of its own, so this finds the ones put in for the
        // lost middle.
        const auto dots = fitted.find("...");
        ASSERT_NE(dots, std::string::npos) << fitted;
        EXPECT_LE(platform::text_width(*font, 8, fitted), width) << fitted;
        // The lower bound keeps the cut from being wasteful: less than three widths of "W" may be
        // left unused.
        EXPECT_GT(platform::text_width(*font, 8, fitted), width - 3 * platform::text_width(*font, 8, "W")) << fitted;
        EXPECT_EQ(path.substr(0, dots), fitted.substr(0, dots)) << "the start stays";
        const std::string tail = fitted.substr(dots + 3);
        EXPECT_FALSE(tail.empty());
        EXPECT_TRUE(path.ends_with(tail)) << "the end stays: " << fitted;
    }
    // When even the dots do not fit, they are returned all the same, so a result can be wider than
    // what was asked for.
    EXPECT_EQ(platform::fit_text_width(*font, 8, path, 1), "...");
}

TEST_F(Text, AParagraphWrapsAtSpacesWithAsManyWordsAsFitOnEachLine)
{
    const std::string paragraph =
        "Touch a column and drag it  sideways: the columns between make room. Incomprehensibilities";
    // Measured from the words expected on the first line, so that line fits with nothing to spare;
    // a wrap that treated an exact fit as too wide would break before "drag".
    const int width = platform::text_width(*font, 8, "Touch a column and drag");
    const auto lines = platform::wrapped_lines(*font, 8, paragraph, width);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << "'" << line << "'";
        // The one word wider than the limit is exempt, since words are not split.
        if (line != "Incomprehensibilities") {
            EXPECT_LE(platform::text_width(*font, 8, line), width) << line;
        }
        if (k + 1 < lines.size()) {  // the next word would not have fitted
            // A line of a single word has no space, so find gives npos and substr takes the whole
            // line.
            const std::string next_word = lines[k + 1].substr(0, lines[k + 1].find(' '));
            EXPECT_GT(platform::text_width(*font, 8, line + " " + next_word), width) << line;
        }
        joined += (joined.empty() ? "" : " ") + line;
    }
    // The paragraph has two spaces after "it" and the joined lines have one: a run of spaces
    // separates words just as a single one does.
    EXPECT_EQ(joined, "Touch a column and drag it sideways: the columns between make room. Incomprehensibilities");
    EXPECT_EQ(lines.front(), "Touch a column and drag");
    EXPECT_EQ(lines.back(), "Incomprehensibilities") << "a word too wide has a line of its own";
    // No words give no lines, rather than one empty line.
    EXPECT_TRUE(platform::wrapped_lines(*font, 8, "", width).empty());
    EXPECT_TRUE(platform::wrapped_lines(*font, 8, "   ", width).empty());
}

TEST_F(Text, EachGlyphIsDrawnWhereThePenStands)
{
    OwnedCanvas line(40, 20, black), parts(40, 20, black);
    platform::draw_text(line.canvas, *font, 3, 1, white, 8, "HAg");
    int pen = 3;
    for (const char* part : {"H", "A", "g"}) {
        platform::draw_text(parts.canvas, *font, pen, 1, white, 8, part);
        // Moves the pen by the width of the letter just drawn, which is how draw_text has to place
        // the letters of the whole line for the two canvases to match.
        pen += platform::text_width(*font, 8, part);
    }
    EXPECT_EQ(line.pixels, parts.pixels);
    EXPECT_EQ(pen - 3, platform::text_width(*font, 8, "HAg"));
}

TEST_F(Text, GlyphPixelsShowTheColourAtAlphaTimesCoverage)
{
    // At 12 pixels per em the letter's edges fall mid-pixel: partial coverage.
    const test_support::ReferenceGlyph glyph = reference.glyph(reference.index_of('H'), 12);
    for (const std::uint32_t alpha : {0xFFu, 0x80u}) {
        // White paper rather than black, so that the share of the background in the blend is
        // tested too.
        OwnedCanvas image(20, 20, white);
        const std::uint32_t colour = 0x20C04000u | alpha;
        platform::draw_text(image.canvas, *fresh_font(), 2, 0, colour, 12, "H");
        // Doubling and adding 255 before dividing by 510 is division by 255 rounded to the
        // nearest. Source 0x20 at opacity 128: 32 * 128 + 255 * 127 = 36481, and (72962 + 255) /
        // 510 gives 143.
        const auto blend = [](std::uint32_t source, std::uint32_t opacity) {
            return (2 * (source * opacity + 255 * (255 - opacity)) + 255) / 510;
        };
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // The pen is at x = 2 and the baseline at y = 12; left is counted rightwards from
                // the pen and top upwards from the baseline.
                const int gx = x - 2 - glyph.left, gy = y - (12 - glyph.top);
                const bool on_glyph = gx >= 0 && gx < glyph.width && gy >= 0 && gy < glyph.height;
                // Alpha times coverage, rounded the same way: alpha 0x80 under full coverage stays
                // 128. Off the glyph the opacity is 0, and blend gives back 255, the white paper.
                const std::uint32_t opacity = on_glyph ? (2 * alpha * glyph.at(gx, gy) + 255) / 510 : 0;
                const std::uint32_t want =
                    blend(0x20, opacity) << 24 | blend(0xC0, opacity) << 16 | blend(0x40, opacity) << 8 | 0xFF;
                ASSERT_EQ(image.canvas.at(x, y), want) << "alpha " << alpha << " at " << x << "," << y;
            }
    }
}

// The parameter is the size at which the letter is first used.
class TextReuse : public Text, public testing::WithParamInterface<unsigned> {};

// A glyph keeps the image of its first size: drawn at twice that size, it is that image with
// every pixel doubled, and it advances twice as far.
TEST_P(TextReuse, TwiceTheFirstSizeIsTheFirstImageDoubled)
{
    const unsigned first = GetParam();
    // This has to come before any use at twice the size: measuring already settles which image the
    // glyph keeps.
    const int first_width = platform::text_width(*font, first, "A");
    EXPECT_EQ(platform::text_width(*font, 2 * first, "A"), 2 * first_width);

    OwnedCanvas small(20, 20, black), doubled(40, 40, black);
    platform::draw_text(small.canvas, *font, 0, 0, white, first, "A");
    platform::draw_text(doubled.canvas, *font, 0, 0, white, 2 * first, "A");
    // Two blank canvases would pass the comparison below, so the small one must have ink.
    ASSERT_FALSE(test_support::ink_bounds(small.canvas, black).empty());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(doubled.canvas.at(x, y), small.canvas.at(x / 2, y / 2)) << x << "," << y;
}

// The names end in Size8 and Size12, so a failure tells which first size it belongs to.
INSTANTIATE_TEST_SUITE_P(FirstSizes, TextReuse, testing::Values(8u, 12u),
                         [](const auto& info) { return "Size" + std::to_string(info.param); });

TEST_F(Text, ReuseIsNotARedrawAtTheNewSize)
{
    // At 12 the letter has grey edges; rasterised afresh at 24 it has none. Reuse keeps the grey.
    sftd_font* first_at_12 = fresh_font();
    // Called for its effect alone, so the width is dropped: it makes 12 the letter's first size
    // before it is drawn at 24.
    platform::text_width(*first_at_12, 12, "A");
    OwnedCanvas reused(40, 40, black), fresh(40, 40, black);
    platform::draw_text(reused.canvas, *first_at_12, 0, 0, white, 24, "A");
    platform::draw_text(fresh.canvas, *fresh_font(), 0, 0, white, 24, "A");
    const auto has_grey = [](const OwnedCanvas& image) {
        return std::ranges::any_of(image.pixels, [](std::uint32_t p) { return p != black && p != white; });
    };
    EXPECT_TRUE(has_grey(reused));
    EXPECT_FALSE(has_grey(fresh));
    // Advances are reused as well: twice the advance at 12 differs from the one measured afresh at
    // 24.
    EXPECT_NE(platform::text_width(*first_at_12, 24, "A"), platform::text_width(*fresh_font(), 24, "A"));
}

TEST_F(Text, UnmappedBytesDrawGlyphZero)
{
    const test_support::ReferenceGlyph missing = reference.glyph(0, 16);
    // With an empty glyph 0 the pixel comparison below would only show that nothing was drawn.
    ASSERT_GT(missing.width, 0) << "glyph 0 should have ink to show";
    for (const char byte : {'\x01', '\xE9'}) {
        // Where char is signed, '\xE9' is negative; the cast makes it 233 before it is looked up.
        ASSERT_EQ(reference.index_of(static_cast<unsigned char>(byte)), 0u);
        const std::string text(1, byte);
        EXPECT_EQ(platform::text_width(*font, 16, text), missing.advance);
        OwnedCanvas image(30, 30, black);
        platform::draw_text(image.canvas, *font, 1, 2, white, 16, text);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                // The pen is at x = 1, and the baseline at 2 + 16 = 18.
                const int gx = x - 1 - missing.left, gy = y - (2 + 16 - missing.top);
                const bool on_glyph = gx >= 0 && gx < missing.width && gy >= 0 && gy < missing.height;
                // White on black at full alpha reduces the blend to the coverage itself, so the
                // reference's value can be used as the grey level directly.
                ASSERT_EQ(image.canvas.at(x, y), grey(on_glyph ? missing.at(gx, gy) : 0))
                    << "byte " << int(static_cast<unsigned char>(byte)) << " at " << x << "," << y;
            }
    }
    // 0xE9 and 'i' (0x69) differ only in the top bit: each keeps its own glyph.
    EXPECT_EQ(platform::text_width(*font, 16, "i"), reference.glyph(reference.index_of('i'), 16).advance);
    // The two advances have to differ, or the check above could not tell 'i' from the missing
    // glyph.
    EXPECT_NE(reference.glyph(reference.index_of('i'), 16).advance, missing.advance);
}

TEST_F(Text, CachedGlyphsDrawWithoutAllocating)
{
    OwnedCanvas image(400, 240, black);
    const std::string line = "Stage 12: 87% done";
    // Warms the font up: each size and glyph used below is met here first, so that any allocation
    // for them falls before the count is read.
    for (const unsigned size : {8u, 16u, 24u}) platform::draw_text(image.canvas, *font, 0, 0, white, size, line);
    const auto before = testing_support::heap_count();
    for (const unsigned size : {8u, 16u, 24u}) {
        // Another place and a translucent colour, so what was kept must serve for any position and
        // blend. The loop holds no test macros, whose own allocations could be counted.
        platform::draw_text(image.canvas, *font, 5, 100, 0xFF000080u, size, line);
        platform::text_width(*font, size, line);
    }
    EXPECT_EQ(testing_support::heap_count().allocations - before.allocations, 0u);
}

}  // namespace
