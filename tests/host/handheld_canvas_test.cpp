// The handheld canvas, which copies only what can have changed, against a plain picture of both
// screens made pixel by pixel: after every frame they must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "headless/headless_host.hpp"
#include "host/handheld_canvas.hpp"
#include "render/screens.hpp"
#include "sf2d.h"

namespace {

std::vector<std::uint32_t> pixels_of(const platform::Canvas& image)
{
    return {image.pixels, image.pixels + std::size_t(image.width) * image.height};
}

// The handheld as it must look: each screen's pixels at its place, black wherever the screen's
// image has none (outside it, or no image at all).
std::vector<std::uint32_t> plain_handheld(const platform::Canvas& top, const platform::Canvas& bottom)
{
    std::vector<std::uint32_t> pixels(400 * 480, 0x000000FFu);
    const auto place = [&](const platform::Canvas& screen, int left, int top_row, int width) {
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < width; ++x)
                if (screen.pixels != nullptr && x < screen.width && y < screen.height)
                    pixels[std::size_t(top_row + y) * 400 + left + x] =
                        screen.pixels[std::size_t(y) * screen.width + x];
    };
    place(top, 0, 0, 400);
    place(bottom, 40, 240, 320);
    return pixels;
}

class HandheldCanvasTest : public testing::Test {
protected:
    platform::HandheldCanvas changed_only;
    std::vector<std::uint32_t> everything;

    void SetUp() override { platform::reset_screens(); }
    void TearDown() override { sf2d_fini(); }

    // Every other compose says what changed: the smallest block holding every pixel that differs
    // from what the canvas held, none when no pixel does. The revision moves whenever a pixel
    // changes, and after compose_changes only then.
    void compose_both(const platform::Canvas& top, const platform::Canvas& bottom)
    {
        everything = plain_handheld(top, bottom);
        const auto before = pixels_of(changed_only.canvas());
        const std::uint64_t revision = changed_only.revision();
        if (++composes % 2 != 0) {
            changed_only.compose(top, bottom);
            if (pixels_of(changed_only.canvas()) != before) {
                EXPECT_NE(changed_only.revision(), revision);
            }
            return;
        }
        const auto area = changed_only.compose_changes(top, bottom);
        EXPECT_EQ(changed_only.revision() != revision, area.has_value());
        std::optional<platform::CanvasArea> differing;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (before[std::size_t(y) * 400 + x] == everything[std::size_t(y) * 400 + x]) continue;
                if (!differing) differing = platform::CanvasArea{x, y, x + 1, y + 1};
                differing->x0 = std::min(differing->x0, x);
                differing->x1 = std::max(differing->x1, x + 1);
                differing->y1 = y + 1;
            }
        }
        EXPECT_EQ(area, differing);
    }
    int composes = 0;
    void compose_screens() { compose_both(platform::stored_image(GFX_TOP), platform::stored_image(GFX_BOTTOM)); }
};

// A frame of a few rectangles anywhere, on one screen or both, the clear colour changing at times.
void draw_random_frame(std::mt19937& random)
{
    if (random() % 9 == 0) sf2d_set_clear_color(random());
    for (const gfxScreen_t screen : {GFX_TOP, GFX_BOTTOM}) {
        if (random() % 3 == 0) continue;  // not drawn: the screen shows its last image again
        sf2d_start_frame(screen, GFX_LEFT);
        for (int k = int(random() % 6); k > 0; --k)
            sf2d_draw_rectangle(int(random() % 420) - 10, int(random() % 260) - 10, int(random() % 90),
                                int(random() % 70), random() | (random() % 2 ? 0xFFu : 0x40u));
        sf2d_end_frame();
    }
}

TEST_F(HandheldCanvasTest, ShowsWhatACompleteCopyShowsAfterEveryFrame)
{
    std::mt19937 random(99);
    for (int frame = 0; frame < 200; ++frame) {
        draw_random_frame(random);
        compose_screens();
        ASSERT_EQ(pixels_of(changed_only.canvas()), everything) << "frame " << frame;
    }
}

// The headless host composes only the presents that are read; read after any number of unread
// ones, its picture is still the last present's, whole.
TEST_F(HandheldCanvasTest, HeadlessHostReadNowAndThenShowsTheLastPresent)
{
    platform::HeadlessHost host({});
    platform::install_host(&host);
    std::mt19937 random(7);
    for (int frame = 0; frame < 300; ++frame) {
        draw_random_frame(random);
        sf2d_swapbuffers();
        if (random() % 5 != 0) continue;  // not read
        const auto expected = plain_handheld(platform::stored_image(GFX_TOP), platform::stored_image(GFX_BOTTOM));
        ASSERT_EQ(pixels_of(host.last_frame()), expected) << "frame " << frame;
    }
    platform::install_host(nullptr);
}

// Images from elsewhere (no drawn area, another size, none at all) are copied whole, and the
// renderer's images after them again only where they changed.
TEST_F(HandheldCanvasTest, ImagesWithoutADrawnAreaAreCopiedWhole)
{
    std::vector<std::uint32_t> grey(400 * 240, 0x808080FFu), small(10 * 10, 0x00FF00FFu);
    const platform::Canvas plain_top{grey.data(), 400, 240};
    const platform::Canvas small_bottom{small.data(), 10, 10};
    const platform::Canvas none{};
    sf2d_start_frame(GFX_TOP, GFX_LEFT);
    sf2d_draw_rectangle(5, 5, 50, 50, 0xFF0000FFu);
    sf2d_end_frame();
    compose_screens();
    compose_both(plain_top, small_bottom);
    ASSERT_EQ(pixels_of(changed_only.canvas()), everything);
    compose_screens();
    ASSERT_EQ(pixels_of(changed_only.canvas()), everything);
    compose_both(none, none);
    ASSERT_EQ(pixels_of(changed_only.canvas()), everything);
    compose_screens();
    ASSERT_EQ(pixels_of(changed_only.canvas()), everything);
}

}  // namespace
