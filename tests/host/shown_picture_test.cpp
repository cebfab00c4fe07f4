// The window's shown picture: which rows a new picture changes, and nothing for an equal one.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/shown_picture.hpp"

namespace {

using platform::RowSpan;

// Feeds pictures to a platform::ShownPicture and checks the row span that take() reports against
// the picture before it. Picture owns the pixels and hands them out as a Canvas, which points into
// its vector, so a Picture has to live as long as its canvas is in use. Each test alters a few
// pixels with set() and calls take() again on the same ShownPicture, because the answer depends on
// what the last call kept. Spans are half-open: a change in row 479 alone is {479, 480}.
struct Picture {
    std::vector<std::uint32_t> pixels;
    int width;
    int height;

    Picture(int w, int h, std::uint32_t colour) : pixels(std::size_t(w) * h, colour), width(w), height(h) {}
    platform::Canvas canvas() { return {pixels.data(), width, height}; }
    void set(int x, int y, std::uint32_t colour) { pixels[std::size_t(y) * width + x] = colour; }
};

TEST(ShownPicture, ChangedRowsFromTheFirstToTheLastThatDiffer)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed_pixels;  // x, y
        std::optional<RowSpan> rows;
    };
    const Case cases[] = {
        {"nothing changed", {}, std::nullopt},
        {"one pixel of the first row", {{0, 0}}, RowSpan{0, 1}},
        {"one pixel of the last row", {{399, 479}}, RowSpan{479, 480}},
        {"the top and the bottom screen", {{10, 5}, {200, 300}}, RowSpan{5, 301}},
        {"the last pixel of a row in the middle", {{399, 240}}, RowSpan{240, 241}},
    };
    for (const auto& [what, changed_pixels, rows] : cases) {
        platform::ShownPicture shown;
        Picture picture(400, 480, 0x102030FFu);
        // Without this first take() there would be nothing to compare with, and the next call
        // would report all 480 rows whatever had changed.
        ASSERT_EQ(shown.take(picture.canvas()), (RowSpan{0, 480})) << "the first picture is new everywhere";
        for (const auto& [x, y] : changed_pixels) picture.set(x, y, 0xFFFFFFFFu);
        EXPECT_EQ(shown.take(picture.canvas()), rows) << what;
        EXPECT_EQ(shown.take(picture.canvas()), std::nullopt) << what << ", then shown again";
    }
}

// What is kept is the new picture, changed rows included, so a change back is seen too.
TEST(ShownPicture, KeepsEachPictureItTakes)
{
    platform::ShownPicture shown;
    Picture picture(400, 480, 0x000000FFu);
    shown.take(picture.canvas());
    picture.set(7, 100, 0xFF0000FFu);
    picture.set(7, 200, 0xFF0000FFu);
    // Rows 100 and 200 changed, so the span runs from 100 to one past 200, unchanged rows between
    // them included.
    EXPECT_EQ(shown.take(picture.canvas()), (RowSpan{100, 201}));
    picture.set(7, 200, 0x000000FFu);
    EXPECT_EQ(shown.take(picture.canvas()), (RowSpan{200, 201}));
    shown.forget();
    EXPECT_EQ(shown.take(picture.canvas()), (RowSpan{0, 480})) << "forgotten: all of it again";
    Picture smaller(320, 240, 0x000000FFu);
    EXPECT_EQ(shown.take(smaller.canvas()), (RowSpan{0, 240})) << "another size: all of it";
}

}  // namespace
