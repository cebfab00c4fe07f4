// The headless host's handheld canvas, which copies only what can have changed, against the plain
// HandheldCanvas that copies everything: after every frame they must show the same picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/handheld_canvas.hpp"
#include "host/headless_canvas.hpp"
#include "render/screens.hpp"
#include "sf2d.h"

namespace {

std::vector<std::uint32_t> pixels_of(const platform::Canvas& image) {
    return {image.pixels, image.pixels + std::size_t(image.width) * image.height};
}

class HeadlessCanvasTest : public testing::Test {
protected:
    platform::HeadlessCanvas changed_only;
    platform::HandheldCanvas everything;

    void SetUp() override { platform::reset_screens(); }
    void TearDown() override { sf2d_fini(); }

    void compose_both(const platform::Canvas& top, const platform::Canvas& bottom) {
        changed_only.compose(top, bottom);
        everything.compose(top, bottom);
    }
    void compose_screens() { compose_both(platform::stored_image(GFX_TOP), platform::stored_image(GFX_BOTTOM)); }
};

// Frames of a few rectangles anywhere, on one screen or both, the clear colour changing at times.
TEST_F(HeadlessCanvasTest, ShowsWhatACompleteCopyShowsAfterEveryFrame) {
    std::mt19937 random(99);
    for (int frame = 0; frame < 200; ++frame) {
        if (random() % 9 == 0) sf2d_set_clear_color(random());
        for (const gfxScreen_t screen : {GFX_TOP, GFX_BOTTOM}) {
            if (random() % 3 == 0) continue;  // not drawn: the screen shows its last image again
            sf2d_start_frame(screen, GFX_LEFT);
            for (int k = int(random() % 6); k > 0; --k)
                sf2d_draw_rectangle(int(random() % 420) - 10, int(random() % 260) - 10, int(random() % 90),
                                    int(random() % 70), random() | (random() % 2 ? 0xFFu : 0x40u));
            sf2d_end_frame();
        }
        compose_screens();
        ASSERT_EQ(pixels_of(changed_only.canvas()), pixels_of(everything.canvas())) << "frame " << frame;
    }
}

// Images from elsewhere (no drawn area, another size, none at all) are copied whole, and the
// renderer's images after them again only where they changed.
TEST_F(HeadlessCanvasTest, ImagesWithoutADrawnAreaAreCopiedWhole) {
    std::vector<std::uint32_t> grey(400 * 240, 0x808080FFu), small(10 * 10, 0x00FF00FFu);
    const platform::Canvas plain_top{grey.data(), 400, 240};
    const platform::Canvas small_bottom{small.data(), 10, 10};
    const platform::Canvas none{};
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sf2d_draw_rectangle(5, 5, 50, 50, 0xFF0000FFu);
    sf2d_end_frame();
    compose_screens();
    compose_both(plain_top, small_bottom);
    ASSERT_EQ(pixels_of(changed_only.canvas()), pixels_of(everything.canvas()));
    compose_screens();
    ASSERT_EQ(pixels_of(changed_only.canvas()), pixels_of(everything.canvas()));
    compose_both(none, none);
    ASSERT_EQ(pixels_of(changed_only.canvas()), pixels_of(everything.canvas()));
    compose_screens();
    ASSERT_EQ(pixels_of(changed_only.canvas()), pixels_of(everything.canvas()));
}

}  // namespace
