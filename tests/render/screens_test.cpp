// The sf2d_ frame calls on the two screens: frames stored, surfaces refilled, images presented.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "heap_counter.hpp"
#include "render/screens.hpp"
#include "sf2d.h"
#include "system/host.hpp"

namespace {

using platform::Canvas;

// Keeps a copy of every pair of images handed to present().
class RecordingHost : public platform::Host {
public:
    // Owns its pixels, because a Canvas only points at the screens' images and later frames draw
    // over them.
    struct Presented {
        std::vector<std::uint32_t> top, bottom;
        int top_width, bottom_width;
    };
    // One entry per present() call, in call order, so the size also tells how many swaps reached
    // the host.
    std::vector<Presented> frames;

    bool keep_running() override { return true; }
    platform::InputSample sample_input() override { return {}; }
    void present(const Canvas& top, const Canvas& bottom) override
    {
        frames.push_back({pixels_of(top), pixels_of(bottom), top.width, bottom.width});
    }

private:
    static std::vector<std::uint32_t> pixels_of(const Canvas& image)
    {
        // Reads width x height consecutive words, which needs rows that follow each other without
        // padding.
        return {image.pixels, image.pixels + image.width * image.height};
    }
};

// The screens and the installed host are global, so each test resets them first. Otherwise a clear
// colour or image left by one test would show in the next, where black is expected.
class Screens : public testing::Test {
protected:
    RecordingHost host;

    void SetUp() override
    {
        platform::reset_screens();
        platform::install_host(&host);
    }
    void TearDown() override
    {
        // The host is a member of the fixture and dies with it, so it is uninstalled while it
        // still exists.
        platform::install_host(nullptr);
        sf2d_fini();
    }

    static const Canvas& top() { return platform::stored_image(GFX_TOP); }
    static const Canvas& bottom() { return platform::stored_image(GFX_BOTTOM); }

    // Draws one complete left-eye frame without swapping: the stored image changes, but the host
    // receives nothing.
    static void draw_frame(gfxScreen_t screen, int x, int y, int w, int h, std::uint32_t colour)
    {
        sf2d_start_frame(screen, GFX_LEFT);
        sf2d_draw_rectangle(x, y, w, h, colour);
        sf2d_end_frame();
    }
};

// Every pixel of the image is `paper`, except the w x h block at (x, y), which is `ink`.
void expect_block(const Canvas& image, int x, int y, int w, int h, std::uint32_t ink, std::uint32_t paper)
{
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            // Only pixels of the image are visited, so a failure stops at the first wrong one in
            // row order.
            const bool inside = px >= x && px < x + w && py >= y && py < y + h;
            ASSERT_EQ(image.at(px, py), inside ? ink : paper) << px << "," << py;
        }
}

// A 0 x 0 block contains no pixel, so the ink value passed here is never compared.
void expect_filled(const Canvas& image, std::uint32_t colour) { expect_block(image, 0, 0, 0, 0, 0, colour); }

TEST_F(Screens, StartAsOpaqueBlackImagesOfTheirSizes)
{
    EXPECT_EQ(top().width, 400);
    EXPECT_EQ(top().height, 240);
    EXPECT_EQ(bottom().width, 320);
    EXPECT_EQ(bottom().height, 240);
    expect_filled(top(), 0x000000FFu);
    expect_filled(bottom(), 0x000000FFu);
}

TEST_F(Screens, EndFrameStoresTheFrameOnTheClearColour)
{
    sf2d_set_clear_color(0x203040FFu);
    // Clipping leaves x 310 to 319 of 310 to 329 and y 0 to 4 of -5 to 4, hence the 10 x 5 block
    // expected below.
    draw_frame(GFX_BOTTOM, 310, -5, 20, 10, 0xFF8000FFu);
    expect_block(bottom(), 310, 0, 10, 5, 0xFF8000FFu, 0x203040FFu);
    expect_filled(top(), 0x000000FFu);
}

TEST_F(Screens, NextFrameStartsFromTheClearColourNotTheLastFrame)
{
    sf2d_set_clear_color(0x112233FFu);
    draw_frame(GFX_TOP, 0, 0, 400, 240, 0xFFFFFFFFu);
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    // Checked before drawing, which shows that starting the frame does the refill, not ending it.
    expect_filled(*platform::frame_surface(), 0x112233FFu);
    sf2d_draw_rectangle(5, 6, 7, 8, 0x00FF00FFu);
    sf2d_end_frame();
    expect_block(top(), 5, 6, 7, 8, 0x00FF00FFu, 0x112233FFu);
}

TEST_F(Screens, StayOpaque)
{
    sf2d_set_clear_color(0x40404000u);  // a clear colour's alpha is ignored
    draw_frame(GFX_TOP, 0, 0, 1, 1, 0xFFFFFF80u);
    // Per channel, 32640 + 8128 = 40768, and 40768 / 255 is 159.9, which rounds to 160, or 0xA0.
    EXPECT_EQ(top().at(0, 0), 0xA0A0A0FFu);  // 255 x 128 + 64 x 127, over 255
    EXPECT_EQ(top().at(1, 0), 0x404040FFu);
}

TEST_F(Screens, DrawsOutsideAFrameOrOnTheRightEyeAreDiscarded)
{
    sf2d_draw_rectangle(0, 0, 10, 10, 0xFFFFFFFFu);
    // Ending a frame that was never started must do no harm.
    sf2d_end_frame();
    sf2d_start_frame(GFX_TOP, GFX_RIGHT);
    EXPECT_EQ(platform::frame_surface(), nullptr);
    sf2d_draw_rectangle(0, 0, 10, 10, 0xFFFFFFFFu);
    sf2d_end_frame();
    // Lies outside the 10 x 10 block of the discarded draws, so any of them getting through would
    // show as white.
    draw_frame(GFX_TOP, 20, 20, 1, 1, 0x0000FFFFu);  // only this reaches the screen
    expect_block(top(), 20, 20, 1, 1, 0x0000FFFFu, 0x000000FFu);
}

TEST_F(Screens, SwapPresentsBothImagesAndKeepsAnUndrawnScreensLastImage)
{
    draw_frame(GFX_TOP, 0, 0, 2, 2, 0xFF0000FFu);
    draw_frame(GFX_BOTTOM, 0, 0, 3, 3, 0x00FF00FFu);
    sf2d_swapbuffers();
    draw_frame(GFX_BOTTOM, 0, 0, 4, 4, 0x0000FFFFu);  // the top is not drawn this time
    sf2d_swapbuffers();

    ASSERT_EQ(host.frames.size(), 2u);
    // The reference stays valid because no later swap makes the vector grow.
    const RecordingHost::Presented& second = host.frames[1];
    EXPECT_EQ(second.top_width, 400);
    EXPECT_EQ(second.bottom_width, 320);
    EXPECT_EQ(second.top, host.frames[0].top);
    // Canvas takes a pointer to mutable pixels; the cast is sound since expect_block only reads
    // them.
    expect_block({const_cast<std::uint32_t*>(second.top.data()), 400, 240}, 0, 0, 2, 2, 0xFF0000FFu, 0x000000FFu);
    expect_block({const_cast<std::uint32_t*>(second.bottom.data()), 320, 240}, 0, 0, 4, 4, 0x0000FFFFu, 0x000000FFu);
}

// One buffer a screen: a swap while a frame is open shows that frame as far as it is drawn.
TEST_F(Screens, ASwapDuringAFrameShowsItAsDrawnSoFar)
{
    // Stores a red block first, so a swap that showed the last finished frame instead of the open
    // one would fail.
    draw_frame(GFX_TOP, 0, 0, 2, 2, 0xFF0000FFu);
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sf2d_draw_rectangle(5, 5, 1, 1, 0x00FF00FFu);
    sf2d_swapbuffers();
    sf2d_end_frame();

    ASSERT_EQ(host.frames.size(), 1u);
    expect_block({host.frames[0].top.data(), 400, 240}, 5, 5, 1, 1, 0x00FF00FFu, 0x000000FFu);
    expect_block(top(), 5, 5, 1, 1, 0x00FF00FFu, 0x000000FFu);
}

TEST_F(Screens, FramesAllocateNothing)
{
    platform::install_host(nullptr);  // the recording host allocates; the idle one does not
    // Runs before the count is taken, so anything allocated once on first use is left out.
    draw_frame(GFX_TOP, 0, 0, 1, 1, 0xFFFFFFFFu);
    const auto before = testing_support::heap_count();
    for (int frame = 0; frame < 3; ++frame) {
        sf2d_start_frame(GFX_TOP, GFX_LEFT);
        // From i = 89 on, x + 46 passes 400, so clipped rectangles are covered too, and the alpha
        // of 0x80 makes each one blend.
        for (int i = 0; i < 100; ++i) sf2d_draw_rectangle(i * 4, i % 200, 46, 46, 0x80808080u);
        sf2d_end_frame();
        sf2d_start_frame(GFX_BOTTOM, GFX_LEFT);
        sf2d_draw_rectangle(1, 1, 2, 2, 0xFFFFFFFFu);
        sf2d_end_frame();
        sf2d_swapbuffers();
    }
    EXPECT_EQ(testing_support::heap_count().allocations - before.allocations, 0u);
}

TEST_F(Screens, FiniLeavesNoScreensToDrawOn)
{
    // TearDown calls sf2d_fini() again, so a second call must be harmless as well.
    sf2d_fini();
    EXPECT_EQ(top().pixels, nullptr);
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    EXPECT_EQ(platform::frame_surface(), nullptr);
    sf2d_draw_rectangle(0, 0, 1, 1, 0xFFFFFFFFu);
    sf2d_end_frame();
    sf2d_swapbuffers();
    // The recording host is still installed, so an empty list means the swap presented nothing.
    EXPECT_TRUE(host.frames.empty());
}

}  // namespace
