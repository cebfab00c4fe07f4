// Laying out a line of text: pen, kerning and glyph placement, shared by drawing and measuring.
#include "text/text.hpp"

#include <cstdint>
#include <limits>

#include "text/font.hpp"

namespace platform {
namespace {

// Callers test this before lay_out, which doesn't check the face or the size itself.
bool can_lay_out(const sftd_font& font, unsigned size)
{
    return font.face != nullptr && size > 0 && size <= largest_text_size;
}

// Walks the line from pen 0, calling on_glyph(image, pen) for each glyph; returns the final pen.
template <typename OnGlyph>
int lay_out(sftd_font& font, unsigned size, std::string_view text, OnGlyph&& on_glyph)
{
    // Kerning moves the pen before a glyph is placed, the advance after. With advances 10 and 12
    // and a kerning of -1, the glyphs stand at 0 and 9 and the final pen is 21.
    int pen = 0;
    FT_UInt previous = 0;
    // A separate flag, since index 0 is also what an unmapped byte has and can't mean "no glyph
    // yet".
    bool has_previous = false;
    for (const char byte : text) {
        // Where char is signed, bytes from 128 up are negative; the cast gives the code 128 to 255
        // that the 256 slots go by.
        const FontGlyph glyph = glyph_at(font, static_cast<unsigned char>(byte), size);
        if (has_previous) pen += kerning_between(font, previous, glyph.index, size);
        on_glyph(glyph.image, pen);
        pen += glyph.image.advance;
        previous = glyph.index;
        has_previous = true;
    }
    return pen;
}

// Positions far outside any canvas are left undrawn rather than wrapped around.
bool fits_int(std::int64_t value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Lays the line out with its top-left at (x, y), calling on_glyph(image, left, top) for each
// glyph whose corner lies within the range of int.
template <typename OnGlyph>
void place_glyphs(sftd_font& font, int x, int y, unsigned size, std::string_view text, OnGlyph&& on_glyph)
{
    if (!can_lay_out(font, size)) return;
    // The sums are made in 64 bits because y + size or x + pen can pass the range of int. With y
    // 20, size 16 and an image top of 12, the baseline is 36 and the image's first row 24.
    const std::int64_t baseline = std::int64_t{y} + size;
    lay_out(font, size, text, [&](const GlyphImage& image, int pen) {
        const std::int64_t left = std::int64_t{x} + pen + image.left;
        const std::int64_t top = baseline - image.top;
        // A glyph left out here has still moved the pen, so later ones keep their places and may
        // come back into range.
        if (fits_int(left) && fits_int(top)) on_glyph(image, static_cast<int>(left), static_cast<int>(top));
    });
}

}  // namespace

void draw_text(Canvas& canvas, sftd_font& font, int x, int y, std::uint32_t colour, unsigned size,
               std::string_view text)
{
    draw_text(canvas, font, x, y, colour, size, text, whole(canvas));
}

void draw_text(Canvas& canvas, sftd_font& font, int x, int y, std::uint32_t colour, unsigned size,
               std::string_view text, const CanvasArea& clip)
{
    place_glyphs(font, x, y, size, text, [&](const GlyphImage& image, int left, int top) {
        blend_coverage(canvas, left, top, image.mask(), colour, clip);
    });
}

CanvasArea text_ink(sftd_font& font, int x, int y, unsigned size, std::string_view text)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr CanvasArea every_int{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), most, most};
    CanvasArea ink;
    place_glyphs(font, x, y, size, text, [&](const GlyphImage& image, int left, int top) {
        // The corner fits an int, but corner plus width or height may not, so the block is clamped
        // before it is joined.
        ink = joined(ink, block_within(left, top, image.width, image.height, every_int));
    });
    return ink;
}

int text_width(sftd_font& font, unsigned size, std::string_view text)
{
    if (!can_lay_out(font, size)) return 0;
    // The result is the final pen, not the extent of the ink: the last glyph's advance counts in
    // full. It is also 0 when the line can't be laid out.
    return lay_out(font, size, text, [](const GlyphImage&, int) {});
}

std::string fit_text_width(sftd_font& font, unsigned size, std::string_view text, int width)
{
    if (text_width(font, size, text) <= width) return std::string(text);
    constexpr std::string_view ellipsis = "...";
    // With an odd length the tail gets the extra byte: "abcde" splits into "ab" and "cde".
    std::string_view head = text.substr(0, text.size() / 2);
    std::string_view tail = text.substr(text.size() / 2);
    std::string line;
    do {
        // The longer side loses a byte, the tail on a tie, and one goes before the first
        // measurement. "abcde" is tried as "ab...de", "ab...e", "a...e", "a..." and at last "...".
        if (head.size() > tail.size())
            head.remove_suffix(1);
        else if (!tail.empty())
            tail.remove_prefix(1);
        line = std::string(head).append(ellipsis).append(tail);
    } while ((!head.empty() || !tail.empty()) && text_width(font, size, line) > width);
    return line;
}

std::vector<std::string> wrapped_lines(sftd_font& font, unsigned size, std::string_view text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const auto space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // Without a further space the word above was all the rest, and the emptied text ends the
        // loop.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // Leading, trailing and repeated spaces give empty words, so they vanish; text of spaces
        // alone gives no lines.
        if (word.empty()) continue;
        std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        // The line must hold something before it is closed, so a word too wide by itself starts a
        // line without an empty one ahead of it. At 10 pixels a character and width 50, "ab cd
        // efg" becomes "ab cd" and "efg".
        if (!line.empty() && text_width(font, size, longer) > width) {
            lines.push_back(std::move(line));
            longer = std::string(word);
        }
        line = std::move(longer);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace platform
