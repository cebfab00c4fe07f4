// The window's frame schedule, on a made-up counter: steady starts, no drift, no hurrying.
#include <gtest/gtest.h>

#include "window/core/frame_pacer.hpp"

namespace {

using platform::FramePacer;

TEST(FramePacer, PassesStartOnAFixedSchedule)
{
    FramePacer pacer(600, 60);  // one frame = 10 ticks
    struct Step {
        std::uint64_t now, wait;
    };
    const Step steps[] = {
        {1000, 0},  // the first pass starts the schedule
        {1003, 7},  // a quick pass waits for 1010
        {1018, 2},  // a slow pass does not move the next start (1020)
        {1030, 0},  // exactly on time
        {1045, 0},  // late by less than a frame: start now, the schedule stays (1040, 1050, ...)
        {1050, 0}, {1052, 8},
    };
    for (const auto& [now, wait] : steps) EXPECT_EQ(pacer.ticks_to_wait(now), wait) << "at " << now;
}

TEST(FramePacer, OneSecondHoldsExactlyFpsPasses)
{
    FramePacer pacer(1000, 60);  // 16.67 ticks a frame: rounding must not add up
    std::uint64_t now = 5;
    for (int pass = 0; pass <= 60; ++pass) now += pacer.ticks_to_wait(now);
    EXPECT_EQ(now, 1005u);
}

TEST(FramePacer, AStallStartsANewScheduleInsteadOfHurrying)
{
    FramePacer pacer(600, 60);
    pacer.ticks_to_wait(0);
    EXPECT_EQ(pacer.ticks_to_wait(500), 0u);  // far behind 10: no burst of catch-up passes
    EXPECT_EQ(pacer.ticks_to_wait(501), 9u);  // the next start is 510
}

TEST(FramePacer, RestartAfterSleepStartsAtOnce)
{
    FramePacer pacer(600, 60);
    pacer.ticks_to_wait(0);
    pacer.ticks_to_wait(5);
    pacer.restart();
    EXPECT_EQ(pacer.ticks_to_wait(7), 0u);
    EXPECT_EQ(pacer.ticks_to_wait(8), 9u);
}

TEST(FramePacer, UnpacedNeverWaits)
{
    FramePacer pacer(600, 0);
    for (std::uint64_t now : {0u, 1u, 1u, 2u}) EXPECT_EQ(pacer.ticks_to_wait(now), 0u);
}

}  // namespace
