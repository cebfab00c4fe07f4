// "progress cannot be saved: REASON": once per reason while saves keep failing, again after a while.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/save_notices.hpp"

namespace {

using platform::save_notice_repeat_milliseconds;

TEST(SaveNotices, EachReasonOnceThenAgainOnlyAfterAWhile)
{
    platform::SaveNotices notices;
    struct Step {
        std::uint64_t now;
        const char* reason;
        std::optional<std::string> shown;
    };
    const Step steps[] = {
        {1000, "disk full", "progress cannot be saved: disk full"},
        {1000, "disk full", std::nullopt},  // the same save's next call
        {5000, "disk full", std::nullopt},  // the next save, soon after
        {6000, "read-only folder", "progress cannot be saved: read-only folder"},
        {7000, "disk full", "progress cannot be saved: disk full"},  // another reason came between
        {7000 + save_notice_repeat_milliseconds - 1, "disk full", std::nullopt},
        {7000 + save_notice_repeat_milliseconds, "disk full", "progress cannot be saved: disk full"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(notices.notice_for(step.reason, step.now), step.shown) << step.reason << " at " << step.now;
}

}  // namespace
