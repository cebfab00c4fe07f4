// The sftd_ calls on the screens: baseline, the 255-byte line, formatting, fonts' lifetime.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_font.hpp"
#include "render/screens.hpp"
#include "sftd.h"

namespace {

// Alpha is the low byte, so this is opaque black. It is the colour the frames here are cleared to,
// which makes any other pixel ink.
constexpr std::uint32_t black = 0x000000FFu;
constexpr std::uint32_t white = 0xFFFFFFFFu;

class TextOnScreen : public test_support::GameFontOnScreens {
protected:
    // The top screen's pixels after one frame drawn by `draw`.
    template <typename Draw>
    static std::vector<std::uint32_t> top_frame(Draw&& draw)
    {
        // The image is read only after the frame has ended, because a frame's lines are kept until
        // it is drawn. The pixels are copied out, so a result stays valid when a later frame
        // overwrites the stored image.
        sf2d_start_frame(GFX_TOP, GFX_LEFT);
        draw();
        sf2d_end_frame();
        const platform::Canvas& image = platform::stored_image(GFX_TOP);
        return {image.pixels, image.pixels + image.width * image.height};
    }

    // Looks at the frame drawn last, so it has to follow the top_frame call it is meant to judge.
    static test_support::InkBounds top_ink()
    {
        return test_support::ink_bounds(platform::stored_image(GFX_TOP), black);
    }
};

TEST_F(TextOnScreen, BaselineIsSizeBelowY)
{
    for (const int y : {0, 33}) {
        top_frame([&] { sftd_draw_textf(font, 10, y, white, 16, "H"); });
        const test_support::InkBounds ink = top_ink();
        // Bounds are inclusive: with y = 33 the baseline is at 49, the last inked row is 48 and
        // the first is 39, ten rows in all.
        EXPECT_EQ(ink.bottom, y + 15) << "a capital stands on the baseline at y + 16";
        EXPECT_EQ(ink.top, y + 6) << "a capital is 5 font pixels tall, 2 screen pixels each";
        EXPECT_EQ(ink.left, 10);
    }
}

TEST_F(TextOnScreen, LinesAreCutAt255Bytes)
{
    // The H is the 255th byte or the 256th; the spaces push it back on screen from far left.
    const int spaces_width = sftd_get_text_width(font, 8, std::string(254, ' ').c_str());
    const int space = sftd_get_text_width(font, 8, " ");
    // If a space had no width, the two starting positions below would be the same and the spaces
    // would not move the pen.
    ASSERT_GT(space, 0);
    const std::string last_kept = std::string(254, ' ') + 'H';
    const std::string first_cut = std::string(255, ' ') + 'H';
    // The start is moved left by the width of the 254 spaces, so the pen reaches x = 20 just as
    // the H comes.
    top_frame([&] { sftd_draw_textf(font, 20 - spaces_width, 50, white, 8, "%s", last_kept.c_str()); });
    EXPECT_EQ(top_ink().left, 20);
    // One more space and a start one space further left: an H that survived the cut would again
    // land at 20, so an empty screen means it was dropped and not merely drawn out of view.
    top_frame([&] { sftd_draw_textf(font, 20 - spaces_width - space, 50, white, 8, "%s", first_cut.c_str()); });
    EXPECT_TRUE(top_ink().empty());
    // The line as the format itself, as the game's literal lines are.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    top_frame([&] { sftd_draw_textf(font, 20 - spaces_width, 50, white, 8, last_kept.c_str()); });
    EXPECT_EQ(top_ink().left, 20);
    top_frame([&] { sftd_draw_textf(font, 20 - spaces_width - space, 50, white, 8, first_cut.c_str()); });
    EXPECT_TRUE(top_ink().empty());
#pragma GCC diagnostic pop
    // One space and then 254 more put the H at byte 256 again, so the limit holds for the joined
    // line and not for each argument.
    top_frame([&] { sftd_draw_textf(font, 20 - spaces_width - space, 50, white, 8, "%s%s", " ", last_kept.c_str()); });
    EXPECT_TRUE(top_ink().empty());
    // Measuring cuts at the same byte: the 255 spaces count and the H adds nothing.
    EXPECT_EQ(sftd_get_text_width(font, 8, first_cut.c_str()), spaces_width + space);
}

TEST_F(TextOnScreen, PercentInAnArgumentIsDrawnAsItIs)
{
    const auto through_argument = top_frame([&] { sftd_draw_textf(font, 4, 4, white, 16, "%s", "50%"); });
    const auto escaped = top_frame([&] { sftd_draw_textf(font, 4, 4, white, 16, "50%%"); });
    const auto without = top_frame([&] { sftd_draw_textf(font, 4, 4, white, 16, "50"); });
    EXPECT_EQ(through_argument, escaped);
    // Without this check a percent sign that drew nothing in both frames would let the equality
    // pass.
    EXPECT_NE(through_argument, without);
}

TEST_F(TextOnScreen, FormatsLikePrintf)
{
    const auto formatted = top_frame([&] { sftd_draw_textf(font, 4, 4, white, 8, "%d/%03u %c", -7, 5u, 'x'); });
    const auto literal = top_frame([&] { sftd_draw_textf(font, 4, 4, white, 8, "-7/005 x"); });
    EXPECT_EQ(formatted, literal);
}

TEST_F(TextOnScreen, NothingIsDrawnOutsideAFrameOrWithoutAFont)
{
    // Called before any frame is started; had the line been kept for later, it would show in the
    // next frame.
    sftd_draw_textf(font, 0, 0, white, 16, "HHHH");
    top_frame([&] { sftd_draw_textf(nullptr, 0, 0, white, 16, "HHHH"); });
    EXPECT_TRUE(top_ink().empty());
}

TEST_F(TextOnScreen, FontsNeedTheLibraryAndReadableBytes)
{
    const std::vector<unsigned char>& bytes = test_support::game_font_bytes();
    const std::vector<unsigned char> garbage(512, 0x5A);
    EXPECT_EQ(sftd_load_font_mem(nullptr, 100), nullptr);
    EXPECT_EQ(sftd_load_font_mem(garbage.data(), unsigned(garbage.size())), nullptr);
    sftd_free_font(nullptr);

    // Loaded directly and not through fresh_font(), because the fixture frees each font that made
    // and this test frees its own.
    sftd_font* outliving = sftd_load_font_mem(bytes.data(), unsigned(bytes.size()));
    ASSERT_NE(outliving, nullptr);
    // TearDown still frees the fixture's font and calls sftd_fini again after this, so both have
    // to work with the library already stopped.
    sftd_fini();
    EXPECT_EQ(sftd_load_font_mem(bytes.data(), unsigned(bytes.size())), nullptr);
    // A font kept past sftd_fini draws nothing and can still be freed.
    top_frame([&] { sftd_draw_textf(outliving, 0, 0, white, 16, "H"); });
    EXPECT_TRUE(top_ink().empty());
    EXPECT_EQ(sftd_get_text_width(outliving, 16, "H"), 0);
    sftd_free_font(outliving);
}

}  // namespace
