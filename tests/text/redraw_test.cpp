// Frames drawn only where they differ from the last: every stored image must be what drawing the
// whole frame from its clear colour gives, texts and translucent rectangles included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game_font.hpp"
#include "render/screens.hpp"
#include "sf2d.h"
#include "sftd.h"
#include "text/text.hpp"

namespace {

// One thing a frame draws: a rectangle, or a line of text when `text` is not empty.
struct Item {
    int x, y, w, h;
    std::uint32_t colour;
    std::string text;
    unsigned size;
};

class Redraw : public test_support::GameFontOnScreens {
protected:
    void draw_frame(gfxScreen_t screen, const std::vector<Item>& items)
    {
        sf2d_start_frame(screen, GFX_LEFT);
        for (const Item& item : items) {
            if (item.text.empty())
                sf2d_draw_rectangle(item.x, item.y, item.w, item.h, item.colour);
            else
                sftd_draw_textf(font, item.x, item.y, item.colour, item.size, "%s", item.text.c_str());
        }
        sf2d_end_frame();
    }

    // The frame drawn whole on a canvas of its own, as a renderer that keeps nothing would.
    std::vector<std::uint32_t> whole_frame(int width, std::uint32_t clear_colour, const std::vector<Item>& items)
    {
        std::vector<std::uint32_t> pixels(std::size_t(width) * 240, clear_colour | 0xFFu);
        platform::Canvas canvas{pixels.data(), width, 240};
        for (const Item& item : items) {
            if (item.text.empty())
                platform::fill_rect(canvas, item.x, item.y, item.w, item.h, item.colour);
            else
                platform::draw_text(canvas, *font, item.x, item.y, item.colour, item.size, item.text);
        }
        return pixels;
    }
};

std::vector<std::uint32_t> pixels_of(const platform::Canvas& image)
{
    return {image.pixels, image.pixels + std::size_t(image.width) * image.height};
}

Item random_item(std::mt19937& random)
{
    static const std::uint32_t colours[] = {0xFFFFFFFFu, 0x00000080u, 0x80FF00FFu, 0x3366CC20u, 0xC0C0C0FFu};
    static const char* const lines[] = {"PLAY", "Level 12", "x", "LOCKED - solve 3 more", "  ."};
    const std::uint32_t colour = colours[random() % 5];
    const int x = int(random() % 440) - 20, y = int(random() % 280) - 20;
    if (random() % 4 == 0) return {x, y, 0, 0, colour, lines[random() % 5], 8u + 8u * unsigned(random() % 3)};
    const bool big = random() % 6 == 0;
    return {x, y, int(random() % (big ? 200 : 20)), int(random() % (big ? 150 : 20)), colour, "", 0};
}

// Each frame changes a few of the last one's items: moved, recoloured, retexted, added, taken
// out, two swapped; now and then the clear colour or the other screen changes too.
TEST_F(Redraw, FramesThatDifferALittleAreDrawnAsWholeFramesAre)
{
    std::mt19937 random(23);
    std::vector<Item> items[2];
    for (std::vector<Item>& screen : items)
        for (int k = 0; k < 60; ++k) screen.push_back(random_item(random));
    std::uint32_t clear_colour = 0x000000FFu;
    for (int frame = 0; frame < 400; ++frame) {
        if (random() % 40 == 0) {
            clear_colour = random() | 0xFFu;
            sf2d_set_clear_color(clear_colour);
        }
        const gfxScreen_t screen = random() % 3 == 0 ? GFX_TOP : GFX_BOTTOM;
        std::vector<Item>& drawn = items[screen];
        for (int change = int(random() % 4); change > 0; --change) {
            Item& some = drawn[random() % drawn.size()];
            switch (random() % 6) {
            case 0:
                some.x += int(random() % 9) - 4;
                break;
            case 1:
                some.colour = random_item(random).colour;
                break;
            case 2:
                some = random_item(random);
                break;
            case 3:
                drawn.insert(drawn.begin() + long(random() % drawn.size()), random_item(random));
                break;
            case 4:
                if (drawn.size() > 1) drawn.erase(drawn.begin() + long(random() % drawn.size()));
                break;
            default:
                std::swap(some, drawn[random() % drawn.size()]);
                break;
            }
        }
        draw_frame(screen, drawn);
        const int width = screen == GFX_TOP ? 400 : 320;
        ASSERT_EQ(pixels_of(platform::stored_image(screen)), whole_frame(width, clear_colour, drawn))
            << "frame " << frame << " screen " << screen;
    }
}

// A frame's lines are kept until it is drawn: a font freed in the frame, or the library stopped,
// has its lines drawn first.
TEST_F(Redraw, LinesOfAFontThatGoesInTheFrameAreStillDrawn)
{
    const std::vector<Item> line = {{10, 10, 0, 0, 0xFFFFFFFFu, "HELLO", 16}};
    const auto expected = whole_frame(400, 0x000000FFu, line);
    const std::vector<unsigned char>& bytes = test_support::game_font_bytes();
    sftd_font* going = sftd_load_font_mem(bytes.data(), unsigned(bytes.size()));
    ASSERT_NE(going, nullptr);
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sftd_draw_textf(going, 10, 10, 0xFFFFFFFFu, 16, "HELLO");
    sftd_free_font(going);
    sf2d_end_frame();
    EXPECT_EQ(pixels_of(platform::stored_image(GFX_TOP)), expected);

    platform::reset_screens();
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sftd_draw_textf(font, 10, 10, 0xFFFFFFFFu, 16, "HELLO");
    sftd_fini();
    sf2d_end_frame();
    EXPECT_EQ(pixels_of(platform::stored_image(GFX_TOP)), expected);

    // The same line once more, its font now without the library: it draws nothing, so it goes.
    draw_frame(GFX_TOP, line);
    EXPECT_EQ(pixels_of(platform::stored_image(GFX_TOP)), whole_frame(400, 0x000000FFu, {}));
}

}  // namespace
