// osGetTime: counted from 1900, and fixed to an exact reading for replayable runs.
#include <gtest/gtest.h>

#include <chrono>

#include "3ds.h"
#include "system/clock.hpp"

namespace {

// Compares osGetTime with the system clock moved to a 1900 epoch, then with readings set by
// fix_clock. A fixed reading lasts until release_clock, so the first test releases the clock
// before it measures and the second releases it at its end.
std::uint64_t unix_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(Clock, CountsMillisecondsFrom1900)
{
    platform::release_clock();
    // 1900 to 1970 is 70 years with 17 leap days: 25567 days of 86400 s, or 2208988800000 ms.
    const std::uint64_t before = unix_ms() + 2208988800000ull;
    const std::uint64_t reading = osGetTime();
    const std::uint64_t after = unix_ms() + 2208988800000ull;
    EXPECT_LE(before, reading);
    EXPECT_LE(reading, after);
}

TEST(Clock, FixedReadingIsExactUntilReleased)
{
    // 0 is included because it must count as a fixed reading, not as "not fixed"; the last is the
    // largest 64-bit value.
    const std::uint64_t readings[] = {0, 42, 0x1'2345'6789ull, 0xFFFF'FFFF'FFFF'FFFFull};
    for (const std::uint64_t fixed : readings) {
        platform::fix_clock(fixed);
        EXPECT_EQ(osGetTime(), fixed);
        EXPECT_EQ(osGetTime(), fixed);
    }
    platform::release_clock();
    EXPECT_GT(osGetTime(), 2208988800000ull);
}

}  // namespace
