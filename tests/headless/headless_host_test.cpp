// The headless host: how long a run lasts, what it plays, the composed frame and the PNG dumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "3ds.h"
#include "headless/headless_host.hpp"
#include "scratch_folder.hpp"

namespace {

using platform::Canvas;
using platform::HeadlessHost;
using platform::HeadlessSettings;
using platform::InputSample;

// One screen's pixels, each telling where it is and which screen it is on (the tag); alpha 0x7F,
// which a display has no use for.
struct Screen {
    std::vector<std::uint32_t> pixels;
    Canvas canvas;
    // The canvas points into this object's own pixels. Pass a Screen by reference or pointer,
    // because a copy's canvas would still point at the pixels of the original.
    Screen(int width, int height, std::uint32_t tag) : pixels(static_cast<size_t>(width) * height)
    {
        canvas = {pixels.data(), width, height};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) canvas.at(x, y) = position_colour(x, y, tag);
        }
    }
    static std::uint32_t position_colour(int x, int y, std::uint32_t tag)
    {
        // Packs x into the top 9 bits, y into the next 8 and the tag into 7, above the alpha byte,
        // so x must stay below 512, y below 256 and the tag below 128. Position (17, 33) with tag
        // 5 gives 0x0890857F.
        return static_cast<std::uint32_t>(x) << 23 | static_cast<std::uint32_t>(y) << 15 | tag << 8 | 0x7F;
    }
};

// Runs the host to its end and returns the number of passes. keep_running moves the host on to the
// next pass, so pass() reads 1 inside the first round.
std::uint64_t passes_run(HeadlessHost& host)
{
    std::uint64_t passes = 0;
    while (host.keep_running()) {
        ++passes;
        EXPECT_EQ(host.pass(), passes);
        // Stops a run that would never end; the check after the loop then fails instead of the
        // test hanging.
        if (passes > 1000) break;
    }
    EXPECT_FALSE(host.keep_running()) << "an ended run stays ended";
    return passes;
}

TEST(HeadlessHost, RunLastsUntilTheFrameLimitOrTheEndOfTheScript)
{
    struct Case {
        std::optional<std::uint64_t> frame_limit;
        std::optional<size_t> script_length;
        std::uint64_t passes;
    };
    // Whichever of limit and script ends first decides: {10, 4} gives 4 passes and {2, 4} gives 2.
    // An empty script is not the same as no script: {5, 0} ends before its first pass.
    const Case cases[] = {
        {3, std::nullopt, 3}, {1, std::nullopt, 1}, {std::nullopt, 4, 4}, {10, 4, 4}, {2, 4, 2}, {5, 0, 0},
    };
    for (const auto& [limit, length, passes] : cases) {
        HeadlessSettings settings{.frame_limit = limit};
        // Left unset when the case has no script, so that the frame limit alone ends the run. The
        // samples are blank because only their number counts here.
        if (length) settings.script_frames = std::vector<InputSample>(*length);
        HeadlessHost host(settings);
        EXPECT_EQ(host.pass(), 0u);
        EXPECT_EQ(passes_run(host), passes) << "limit " << limit.value_or(0) << ", script " << length.value_or(0);
    }
}

TEST(HeadlessHost, EachPassSamplesItsOwnScriptFrame)
{
    // The blank sample in the middle must use up a pass of its own; skipping it would bring the
    // touch forward. With no frame limit set, the script's length ends the loop.
    const std::vector<InputSample> script{{KEY_A, 0, 0}, {}, {KEY_TOUCH | KEY_B, 7, 9}};
    HeadlessHost host({.script_frames = script});
    std::vector<InputSample> sampled;
    while (host.keep_running()) {
        sampled.push_back(host.sample_input());
        EXPECT_EQ(host.sample_input(), sampled.back()) << "sampling twice in a pass gives the same";
    }
    EXPECT_EQ(sampled, script);

    HeadlessHost unscripted({.frame_limit = 2});
    ASSERT_TRUE(unscripted.keep_running());
    // Without a script every control is at rest, and the host still has a sample to give.
    EXPECT_EQ(unscripted.sample_input(), InputSample{});
}

TEST(HeadlessHost, FrameShowsTopAboveAndBottomCentredBetweenBlackStrips)
{
    const Screen top(400, 240, 1);
    const Screen bottom(320, 240, 2);
    HeadlessHost host({.frame_limit = 1});
    ASSERT_TRUE(host.keep_running());
    host.present(top.canvas, bottom.canvas);

    const Canvas& frame = host.last_frame();
    ASSERT_EQ(frame.width, 400);
    ASSERT_EQ(frame.height, 480);
    // The four corners and one inner point are enough to catch a shift, a flip or a cut, since
    // each pixel's colour tells its position.
    for (const auto& [x, y] : {std::pair{0, 0}, {399, 0}, {0, 239}, {399, 239}, {123, 45}}) {
        EXPECT_EQ(frame.at(x, y), Screen::position_colour(x, y, 1)) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {200, 100}}) {
        // The bottom screen is 80 pixels narrower than the top one, so it starts at x = 40, and at
        // y = 240 below it.
        EXPECT_EQ(frame.at(40 + x, 240 + y), Screen::position_colour(x, y, 2)) << x << "," << y;
    }
    for (int y = 240; y < 480; ++y) {
        // The first and last columns of each strip, 0 to 39 and 360 to 399. They are opaque black,
        // whereas the screens' own pixels keep the alpha they were presented with.
        for (int x : {0, 39, 360, 399}) {
            ASSERT_EQ(frame.at(x, y), 0x000000FFu) << x << "," << y;
        }
    }
    EXPECT_EQ(host.frames_presented(), 1u);
}

TEST(HeadlessHost, ObserverSeesEveryPresentWithItsPass)
{
    const Screen top(400, 240, 3);
    const Screen bottom(320, 240, 4);
    HeadlessHost host({.frame_limit = 3});
    std::vector<std::uint64_t> passes;
    host.set_frame_observer([&](std::uint64_t pass, const Canvas& frame) {
        passes.push_back(pass);
        // Frame position (40, 240) is the bottom screen's first pixel, so the observer must be
        // called with the frame already composed.
        EXPECT_EQ(frame.at(40, 240), Screen::position_colour(0, 0, 4));
    });
    while (host.keep_running()) host.present(top.canvas, bottom.canvas);
    EXPECT_EQ(passes, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(HeadlessHost, DumpsTheListedPassesAsPngs)
{
    ScratchFolder scratch;
    // Two levels that do not exist yet, so the host has to create the parent folder as well.
    const auto folder = scratch.path() / "new" / "dumps";
    const Screen top(400, 240, 5);
    const Screen bottom(320, 240, 6);
    // The list may reach beyond the run: with a limit of 5, the range 4-9 yields only passes 4 and
    // 5.
    HeadlessHost host({.frame_limit = 5, .dump_folder = folder, .dump_frames = platform::FrameList::parse("2,4-9")});
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made when the host starts";
    while (host.keep_running()) host.present(top.canvas, bottom.canvas);
    EXPECT_FALSE(host.failure());

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frame-000002.png", "frame-000004.png", "frame-000005.png"}));

    const auto image = platform::read_png(folder / "frame-000004.png");
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 480);
    // Rebuilds a pixel in the layout of position_colour from the PNG's four bytes, with alpha
    // forced to 0xFF so that only the colour is compared. For (17, 33) the offset is (33 * 400 +
    // 17) * 4 = 52868.
    const auto rgb = [&](int x, int y) {
        const std::uint8_t* p = &image.bytes[(static_cast<size_t>(y) * 400 + x) * 4];
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | 0xFF;
    };
    EXPECT_EQ(rgb(17, 33), Screen::position_colour(17, 33, 5) | 0xFF);
    EXPECT_EQ(rgb(40 + 250, 240 + 200), Screen::position_colour(250, 200, 6) | 0xFF);
    EXPECT_EQ(rgb(20, 300), 0x000000FFu);
    EXPECT_EQ(image.bytes[3], 255) << "frames are stored opaque";
}

// A frame as the one dumped before is written from its bytes, a changed one encoded anew, even
// when it changed in a pass not dumped or changed back.
TEST(HeadlessHost, EachDumpedFrameIsItsOwnPassRepeatedOrChanged)
{
    ScratchFolder scratch;
    const Screen top_a(400, 240, 1), top_b(400, 240, 2), bottom(320, 240, 3);
    // Pass 3 equals the last dumped frame although pass 2 differed in between, pass 4 is a change,
    // pass 5 a repeat, and pass 6 goes back to the first picture. Pass 2 is left out of the dump
    // list on purpose.
    const std::vector<const Screen*> tops{&top_a, &top_b, &top_a, &top_b, &top_b, &top_a};
    HeadlessHost host({.frame_limit = tops.size(),
                       .dump_folder = scratch.path(),
                       .dump_frames = platform::FrameList::parse("1,3-6")});
    while (host.keep_running()) host.present(tops[host.pass() - 1]->canvas, bottom.canvas);
    ASSERT_FALSE(host.failure());

    for (std::size_t pass = 1; pass <= tops.size(); ++pass) {
        const auto file = scratch.path() / platform::dump_file_name(pass);
        if (pass == 2) {
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        const auto image = platform::read_png(file);
        ASSERT_EQ(image.width * image.height, 400 * 480);
        const std::uint8_t* p = &image.bytes[(static_cast<size_t>(10) * 400 + 20) * 4];
        const std::uint32_t rgb = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8;
        // The tag in the blue byte tells which of the two top screens was stored, so a stale frame
        // written for a later pass would be caught.
        EXPECT_EQ(rgb | 0xFF, Screen::position_colour(20, 10, tops[pass - 1] == &top_a ? 1 : 2) | 0xFF)
            << "pass " << pass;
    }
}

TEST(HeadlessHost, AFrameThatCannotBeWrittenEndsTheRun)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() / "frame-000002.png");  // in the way of pass 2's file
    const Screen top(400, 240, 7);
    const Screen bottom(320, 240, 8);
    // No dump list is given, and pass 2 is dumped all the same.
    HeadlessHost host({.frame_limit = 10, .dump_folder = scratch.path()});
    std::uint64_t passes = 0;
    while (host.keep_running()) {
        ++passes;
        host.present(top.canvas, bottom.canvas);
    }
    // The failed write does not throw out of present; it is kept in failure(), and the next
    // keep_running ends the run, so pass 2 is still counted.
    EXPECT_EQ(passes, 2u);
    ASSERT_TRUE(host.failure());
    EXPECT_NE(host.failure()->find("frame-000002.png"), std::string::npos) << *host.failure();
}

TEST(HeadlessHost, ADumpFolderThatIsAFileStopsTheStart)
{
    ScratchFolder scratch;
    scratch.write("taken", "x");
    EXPECT_THROW(HeadlessHost({.frame_limit = 1, .dump_folder = scratch.path() / "taken"}), platform::HostError);
}

// What --digests writes: a line a pass, each screen's digest changing only with that screen; the
// same value as a whole new reading of the frame; black screens have the CRC-32s that any zlib
// (or Node's) gives 288,000 and 230,400 zero bytes, so alpha plays no part.
TEST(HeadlessHost, WritesEachFramesScreenDigests)
{
    ScratchFolder scratch;
    Screen black_top(400, 240, 0), black_bottom(320, 240, 0);
    for (auto* black : {&black_top, &black_bottom}) std::fill(black->pixels.begin(), black->pixels.end(), 0x0000007Fu);
    Screen top(400, 240, 9);
    const Screen bottom(320, 240, 10), other_bottom(320, 240, 11);
    // Every colour bit stays as it was, so these pixels differ from the usual ones in alpha alone.
    for (auto& pixel : top.pixels) pixel = (pixel & ~0xFFu) | 0x01;  // another alpha, the same picture
    // The order isolates one change at a time: both screens change, then nothing, then only the
    // bottom, then only the top, which returns to black.
    const std::vector<std::pair<const Screen*, const Screen*>> frames = {{&black_top, &black_bottom},
                                                                         {&top, &bottom},
                                                                         {&top, &bottom},
                                                                         {&top, &other_bottom},
                                                                         {&black_top, &other_bottom}};
    HeadlessHost host({.frame_limit = frames.size(), .digests_file = scratch.path() / "digests"});
    std::vector<std::string> expected;
    for (const auto& [top_image, bottom_image] : frames) {
        ASSERT_TRUE(host.keep_running());
        host.present(top_image->canvas, bottom_image->canvas);
        // Room enough for the longest line: 20 digits, two spaces, two digests of 8 and the
        // terminating zero make 39.
        char line[48];
        std::snprintf(line, sizeof line, "%llu %08x %08x", static_cast<unsigned long long>(host.pass()),
                      platform::top_screen_digest(host.last_frame()),
                      platform::bottom_screen_digest(host.last_frame()));
        expected.push_back(line);
    }
    EXPECT_FALSE(host.keep_running());
    EXPECT_FALSE(host.failure());

    std::vector<std::string> lines;
    // The host still exists at this point, so its lines must have reached the disk before it is
    // destroyed.
    std::istringstream written(scratch.read("digests"));
    for (std::string line; std::getline(written, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "1 9f565268 3e2eb3c2");
    EXPECT_EQ(lines[1].substr(2), lines[2].substr(2)) << "the same screens, the same digests";
    // With a one-digit pass number, the top digest is at columns 2 to 9 and the bottom one starts
    // at 11. These offsets hold only for runs of fewer than ten passes.
    EXPECT_NE(lines[1].substr(2, 8), lines[0].substr(2, 8));
    EXPECT_EQ(lines[3].substr(2, 8), lines[2].substr(2, 8)) << "only the bottom changed";
    EXPECT_NE(lines[3].substr(11), lines[2].substr(11));
    // Black again after another picture gives the same digest as in pass 1, so a digest depends on
    // the current screen and not on earlier ones.
    EXPECT_EQ(lines[4].substr(2, 8), "9f565268");
    EXPECT_EQ(lines[4].substr(11), lines[3].substr(11)) << "only the top changed";
}

TEST(HeadlessHost, ADigestsFileThatCannotBeMadeStopsTheStart)
{
    ScratchFolder scratch;
    // The folder "no" does not exist, and unlike the dump folder it is not created for the caller.
    EXPECT_THROW(HeadlessHost({.frame_limit = 1, .digests_file = scratch.path() / "no" / "digests"}),
                 platform::HostError);
}

// Numbers are padded to six digits, which keeps names in pass order when sorted; a longer number
// is written in full and not cut.
TEST(HeadlessHost, DumpFileNamesCarryThePassNumber)
{
    EXPECT_EQ(platform::dump_file_name(1), "frame-000001.png");
    EXPECT_EQ(platform::dump_file_name(123456), "frame-123456.png");
    EXPECT_EQ(platform::dump_file_name(1234567), "frame-1234567.png");
}

}  // namespace
