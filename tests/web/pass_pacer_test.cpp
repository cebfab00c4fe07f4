// Which animation frames start a pass, on made-up frame times: 60 passes a second on any display.
#include <gtest/gtest.h>

#include <cmath>

#include "web/pass_pacer.hpp"

namespace {

using platform::PassPacer;

// The passes started over `seconds` of frames at `hertz`, starting at `start_ms`, each frame moved
// by `jitter_ms` alternately later and earlier.
int passes_over(PassPacer& pacer, double hertz, double seconds, double start_ms = 0.0, double jitter_ms = 0.0)
{
    const int frames = static_cast<int>(std::lround(hertz * seconds));
    int passes = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const double jitter = frame % 2 == 0 ? jitter_ms : -jitter_ms;
        if (pacer.pass_due(start_ms + frame * 1000.0 / hertz + jitter)) ++passes;
    }
    return passes;
}

TEST(PassPacer, RunsSixtyPassesASecondOnCommonDisplays)
{
    struct Case {
        double hertz;
        int passes;  // in 10 seconds
    };
    const Case cases[] = {{60.0, 600},  {59.94, 600}, {75.0, 600}, {90.0, 600},
                          {120.0, 600}, {144.0, 600}, {240.0, 600}};
    for (const auto& [hertz, passes] : cases) {
        PassPacer pacer;
        EXPECT_NEAR(passes_over(pacer, hertz, 10.0), passes, 1) << hertz << " Hz";
    }
}

TEST(PassPacer, ASlowDisplayGetsOnePassAFrame)
{
    PassPacer pacer;
    EXPECT_EQ(passes_over(pacer, 30.0, 10.0), 300);
}

TEST(PassPacer, JitterOfTheFramesLosesNoPass)
{
    PassPacer at_60;
    EXPECT_EQ(passes_over(at_60, 60.0, 10.0, 0.0, 3.0), 600);
    PassPacer at_120;
    EXPECT_EQ(passes_over(at_120, 120.0, 10.0, 0.0, 1.5), 600);
}

TEST(PassPacer, At120HzEveryOtherFrameStartsAPassDespiteJitter)
{
    PassPacer pacer;
    for (int frame = 0; frame < 1200; ++frame) {
        const double jitter = frame % 3 == 0 ? 1.5 : (frame % 3 == 1 ? -1.5 : 0.0);
        ASSERT_EQ(pacer.pass_due(frame * 1000.0 / 120.0 + jitter), frame % 2 == 0) << "frame " << frame;
    }
}

TEST(PassPacer, AfterAStallTheScheduleStartsAgainInsteadOfHurrying)
{
    PassPacer pacer;
    passes_over(pacer, 120.0, 1.0);
    // Half a second without frames (a busy page), then frames again at 120 Hz: every other one.
    EXPECT_NEAR(passes_over(pacer, 120.0, 10.0, 1500.0), 600, 1);
}

TEST(PassPacer, TheFirstFrameAndTheFirstAfterARestartStartAPass)
{
    PassPacer pacer;
    EXPECT_TRUE(pacer.pass_due(5000.0));
    EXPECT_FALSE(pacer.pass_due(5004.0));
    pacer.restart();
    EXPECT_TRUE(pacer.pass_due(5008.0));
    EXPECT_FALSE(pacer.pass_due(5012.0));
    EXPECT_TRUE(pacer.pass_due(5008.0 + 1000.0 / 60.0));
}

}  // namespace
