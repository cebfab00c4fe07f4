// Screenshot files: named by the date and time, numbered instead of written over, the canvas's
// pixels at its own size.
#include <gtest/gtest.h>

#include <vector>

#include "host/host_error.hpp"
#include "scratch_folder.hpp"
#include "window/core/screenshot.hpp"

namespace {

TEST(Screenshot, NamesTellTheLocalTime)
{
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so month 4 is May and comes out as 05.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 4;
    time.tm_mday = 1;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(platform::screenshot_stem(time), "tesseravoltix-2024-05-01_09-05-07");
}

TEST(Screenshot, ATakenNameGetsTheNextNumberAndIsNeverWrittenOver)
{
    ScratchFolder scratch;
    scratch.write("shot.png", "mine");
    scratch.write("shot-3.png", "mine too");
    std::vector<std::string> names;
    // Nothing else is written between the calls, so each claim has to leave its name taken: shot-2
    // first, then past shot-2 and shot-3 to shot-4, then shot-5.
    for (int i = 0; i < 3; ++i) names.push_back(platform::claim_screenshot_file(scratch.path(), "shot").filename());
    EXPECT_EQ(names, (std::vector<std::string>{"shot-2.png", "shot-4.png", "shot-5.png"}));
    EXPECT_EQ(scratch.read("shot.png"), "mine");
    EXPECT_EQ(scratch.read("shot-3.png"), "mine too");
}

TEST(Screenshot, TheFileHoldsTheCanvasOpaqueAtItsOwnSize)
{
    ScratchFolder scratch;
    std::vector<std::uint32_t> pixels(400 * 480, 0x102030FF);
    pixels[5] = 0xA0B0C000;  // a stray alpha is not kept: screens are opaque
    // The last pixel, index 191999, comes back at (399, 479) only if the rows are walked to their
    // end at a stride of 400.
    pixels[400 * 479 + 399] = 0xFFFFFFFF;
    const platform::Canvas canvas{pixels.data(), 400, 480};
    platform::PngEncoder encoder;
    const auto folder = scratch.path() / "Pictures" / "tesseravoltix";
    // Both saves into this folder pass the time 0, so the second one wants the same name and has
    // to be numbered.
    const auto file = platform::save_screenshot(folder, canvas, 0, encoder);
    EXPECT_EQ(file.parent_path(), folder);
    const auto image = platform::read_png(file);
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 480);
    const auto pixel = [&](int x, int y) {
        const auto* byte = &image.bytes[(static_cast<size_t>(y) * 400 + x) * 4];
        // Packing red into the top byte gives the canvas's own word layout, so the two compare
        // directly.
        return std::uint32_t{byte[0]} << 24 | std::uint32_t{byte[1]} << 16 | std::uint32_t{byte[2]} << 8 | byte[3];
    };
    EXPECT_EQ(pixel(0, 0), 0x102030FFu);
    EXPECT_EQ(pixel(5, 0), 0xA0B0C0FFu);
    EXPECT_EQ(pixel(399, 479), 0xFFFFFFFFu);

    EXPECT_NE(platform::save_screenshot(folder, canvas, 0, encoder), file) << "the same second: a new name";
    // A regular file stands where the folder should go, so no folder can be made there.
    scratch.write("a-file", "");
    EXPECT_THROW(platform::save_screenshot(scratch.path() / "a-file", canvas, 0, encoder), platform::HostError);
}

}  // namespace
