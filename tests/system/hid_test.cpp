// Buttons and touch as the game reads them: held, newly pressed, the touch point; the loop call.
#include <gtest/gtest.h>

#include <deque>

#include "3ds.h"
#include "system/hid.hpp"
#include "system/host.hpp"

namespace {

using platform::InputSample;

// Hands out the queued samples one per hidScanInput, then nothing held.
class QueuedInputHost : public platform::Host {
public:
    std::deque<InputSample> samples;
    // Lets a test end the main loop while the host stays installed.
    bool running = true;

    bool keep_running() override { return running; }
    InputSample sample_input() override
    {
        // A test may scan more often than it queued; the extra scans see no keys and no touch.
        if (samples.empty()) return {};
        InputSample next = samples.front();
        samples.pop_front();
        return next;
    }
    void present(const platform::Canvas&, const platform::Canvas&) override {}
};

// Gives each test its own host and clears the key state before and after, because both the
// installed host and the last sample are kept outside the fixture.
class HidTest : public ::testing::Test {
protected:
    QueuedInputHost host;
    void SetUp() override
    {
        platform::reset_hid();
        platform::install_host(&host);
    }
    void TearDown() override
    {
        // The host is a member and dies with the fixture, so the installed pointer must be dropped
        // first.
        platform::install_host(nullptr);
        platform::reset_hid();
    }
    void queue(u32 keys, u16 x = 0, u16 y = 0) { host.samples.push_back({keys, x, y}); }
};

TEST_F(HidTest, KeyHeldOverSamplesIsDownOnlyAtTheFirst)
{
    queue(KEY_A);  // already held at the first sample
    queue(KEY_A | KEY_B);
    queue(KEY_B);
    queue(0);
    queue(KEY_A);

    struct Expected {
        u32 held, down;
    };
    // Down means held now but not at the sample before: going from A to A and B reports only B,
    // and A is new again after the empty fourth sample.
    const Expected expected[] = {{KEY_A, KEY_A}, {KEY_A | KEY_B, KEY_B}, {KEY_B, 0}, {0, 0}, {KEY_A, KEY_A}};
    for (const auto& [held, down] : expected) {
        hidScanInput();
        EXPECT_EQ(hidKeysHeld(), held);
        EXPECT_EQ(hidKeysDown(), down);
        EXPECT_EQ(hidKeysDown(), down) << "a second read before the next sample changes nothing";
    }
}

TEST_F(HidTest, ResetMakesHeldKeysNewAgain)
{
    queue(KEY_X);
    queue(KEY_X);
    hidScanInput();
    // The reset forgets that X was held, so the second X sample is compared with nothing held and
    // counts as a new press.
    platform::reset_hid();
    EXPECT_EQ(hidKeysHeld(), 0u);
    hidScanInput();
    EXPECT_EQ(hidKeysDown(), static_cast<u32>(KEY_X));
}

TEST_F(HidTest, DpadAndCirclePadBothMatchTheDirectionMasks)
{
    struct Case {
        u32 control;
        u32 direction;
    };
    // clang-format off
    const Case cases[] = {
        {KEY_DRIGHT, KEY_RIGHT}, {KEY_CPAD_RIGHT, KEY_RIGHT}, {KEY_DLEFT, KEY_LEFT},
        {KEY_CPAD_LEFT, KEY_LEFT}, {KEY_DUP, KEY_UP}, {KEY_CPAD_UP, KEY_UP},
        {KEY_DDOWN, KEY_DOWN}, {KEY_CPAD_DOWN, KEY_DOWN}};
    for (const auto& [control, direction] : cases) {
        queue(control);
        // The empty sample, scanned at the end of the loop body, makes each case start with
        // nothing held.
        queue(0);
        hidScanInput();
        // A direction mask holds both the D-pad bit and the Circle Pad bit, so one control
        // overlaps it without equalling it. The next check makes sure no bit falls outside the
        // mask.
        EXPECT_NE(hidKeysDown() & direction, 0u) << std::hex << control;
        EXPECT_EQ(hidKeysDown() & ~direction, 0u) << std::hex << control << " matches another direction";
        hidScanInput();
    }
    // clang-format on
}

TEST_F(HidTest, TouchPointIsTheLastSamplesWhileTouching)
{
    // 319, 239 is the last pixel of the 320 by 240 touch screen.
    queue(KEY_TOUCH, 319, 239);
    queue(KEY_TOUCH, 12, 34);
    queue(0, 99, 99);  // a host's leftover point without KEY_TOUCH means nothing

    touchPosition pos{};
    hidScanInput();
    hidTouchRead(&pos);
    EXPECT_EQ(pos.px, 319);
    EXPECT_EQ(pos.py, 239);
    hidScanInput();
    hidTouchRead(&pos);
    EXPECT_EQ(pos.px, 12);
    EXPECT_EQ(pos.py, 34);
    // KEY_TOUCH follows the same rule as the buttons: the point moved, but the touch is not a new
    // press.
    EXPECT_EQ(hidKeysDown(), 0u) << "the stylus stayed down";
    hidScanInput();
    hidTouchRead(&pos);
    // After the release the point is 0, 0, neither the last touch at 12, 34 nor the host's 99, 99.
    EXPECT_EQ(pos.px, 0);
    EXPECT_EQ(pos.py, 0);
}

TEST_F(HidTest, MainLoopAsksTheInstalledHostAndStopsWithoutOne)
{
    EXPECT_TRUE(aptMainLoop());
    host.running = false;
    EXPECT_FALSE(aptMainLoop());
    host.running = true;
    platform::install_host(nullptr);
    EXPECT_FALSE(aptMainLoop());
    // Scanning without a host must work too, and reads as nothing held.
    hidScanInput();
    EXPECT_EQ(hidKeysHeld(), 0u);
}

}  // namespace
