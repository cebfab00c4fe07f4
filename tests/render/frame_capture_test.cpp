// Recording what is drawn frame by frame (for replays in the benchmarks), and drawing switched
// off (--no-draw): frames discarded, images kept, swaps still presented.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/draw_capture.hpp"
#include "render/screens.hpp"
#include "sf2d.h"
#include "system/host.hpp"

namespace {

// Counts present() calls and ignores the images, so a test can tell that a swap reached the host
// even when no frame was drawn before it.
class CountingHost : public platform::Host {
public:
    int presented = 0;
    bool keep_running() override { return true; }
    platform::InputSample sample_input() override { return {}; }
    void present(const platform::Canvas&, const platform::Canvas&) override { ++presented; }
};

class Frames : public testing::Test {
protected:
    // A new fixture, and so a count of zero, for each test. install_host gets this member's
    // address, which is why TearDown takes the host out again before the fixture is destroyed.
    CountingHost host;
    void SetUp() override
    {
        platform::reset_screens();
        platform::install_host(&host);
    }
    void TearDown() override
    {
        // Capture and the drawing switch are settings outside the screens, so both are put back
        // here; left as they were, they would carry over into the next test.
        platform::capture_frames(nullptr);
        platform::set_drawing(true);
        platform::install_host(nullptr);
        sf2d_fini();
    }
};

TEST_F(Frames, CaptureRecordsEachLeftEyeFrameWithItsClearColourAndRectanglesInOrder)
{
    std::vector<platform::CapturedFrame> frames;
    sf2d_draw_rectangle(1, 1, 1, 1, 0xFFFFFFFFu);  // outside a frame: neither drawn nor recorded
    platform::capture_frames(&frames);
    sf2d_set_clear_color(0x11223300u);
    sf2d_start_frame(GFX_BOTTOM, GFX_LEFT);
    // Covers x 0 to 24 and y 2 to 5 once clipped, so pixel (0, 2), checked at the end, lies
    // inside. Its red is (128 x 128 + 17 x 127) / 255, which rounds to 73, or 0x49.
    sf2d_draw_rectangle(-5, 2, 30, 4, 0x80808080u);  // recorded as given, not as clipped
    sf2d_draw_rectangle(0, 0, 0, 0, 0xFFFFFFFFu);
    sf2d_end_frame();
    // A right-eye frame leaves no entry, so frames[1] has to be the empty left-eye frame that
    // follows.
    sf2d_start_frame(GFX_TOP, GFX_RIGHT);
    sf2d_draw_rectangle(3, 3, 3, 3, 0xFFFFFFFFu);
    sf2d_end_frame();
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sf2d_end_frame();
    platform::capture_frames(nullptr);
    // Capture is off by now: a third entry would mean that recording went on after nullptr was
    // passed.
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sf2d_draw_rectangle(4, 4, 4, 4, 0xFFFFFFFFu);
    sf2d_end_frame();

    // ASSERT rather than EXPECT, because the lines below index into the vector.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].screen, GFX_BOTTOM);
    // The clear colour was set with alpha 00 and is recorded with alpha FF, as the screen gets it.
    EXPECT_EQ(frames[0].clear_colour, 0x112233FFu);
    ASSERT_EQ(frames[0].rectangles.size(), 2u);
    EXPECT_EQ(frames[0].rectangles[0].x, -5);
    EXPECT_EQ(frames[0].rectangles[0].w, 30);
    EXPECT_EQ(frames[0].rectangles[0].colour, 0x80808080u);
    EXPECT_EQ(frames[0].rectangles[1].w, 0);
    EXPECT_EQ(frames[1].screen, GFX_TOP);
    EXPECT_TRUE(frames[1].rectangles.empty());
    // Capturing only watches: the frame was drawn as usual.
    EXPECT_EQ(platform::stored_image(GFX_BOTTOM).at(0, 2), 0x49515AFFu);
}

TEST_F(Frames, WithDrawingOffFramesAreDiscardedAndTheImagesStay)
{
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sf2d_draw_rectangle(0, 0, 10, 10, 0xFF0000FFu);
    sf2d_end_frame();
    platform::set_drawing(false);
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    EXPECT_EQ(platform::frame_surface(), nullptr);
    // Covers the whole top screen, so if it were drawn after all, the red pixel at (0, 0) would
    // turn green.
    sf2d_draw_rectangle(0, 0, 400, 240, 0x00FF00FFu);
    sf2d_end_frame();
    sf2d_swapbuffers();
    EXPECT_EQ(host.presented, 1);
    EXPECT_EQ(platform::stored_image(GFX_TOP).at(0, 0), 0xFF0000FFu);

    platform::reset_screens();  // the setting outlives the screens
    sf2d_start_frame(GFX_BOTTOM, GFX_LEFT);
    EXPECT_EQ(platform::frame_surface(), nullptr);
    sf2d_end_frame();

    platform::set_drawing(true);
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sf2d_draw_rectangle(0, 0, 1, 1, 0x00FF00FFu);
    sf2d_end_frame();
    EXPECT_EQ(platform::stored_image(GFX_TOP).at(0, 0), 0x00FF00FFu);
}

}  // namespace
