// The notices over the window: the newest one, for two seconds.
#include <gtest/gtest.h>

#include "window/core/notices.hpp"

namespace {

// A notice shows from its own time up to, but not including, that time plus its length.
TEST(Notices, TheNewestShowsForTwoSecondsThenNone)
{
    platform::Notices notices;
    EXPECT_EQ(notices.current(0), std::nullopt);
    notices.show("pad connected: one", 1000);
    EXPECT_EQ(notices.current(1000).value_or(""), "pad connected: one");
    notices.show("screenshot saved: /x.png", 2500);
    // The first notice, shown at 1000 for two seconds, would still be up at 2999, so this catches
    // replacement and not mere expiry.
    EXPECT_EQ(notices.current(2999).value_or(""), "screenshot saved: /x.png") << "the newer replaces it";
    EXPECT_EQ(notices.current(2500 + platform::notice_milliseconds - 1).value_or(""), "screenshot saved: /x.png");
    EXPECT_EQ(notices.current(2500 + platform::notice_milliseconds), std::nullopt);
    // The age here is 100 - 2500 = -2400, below any length, so an age check without a lower bound
    // would show the notice.
    EXPECT_EQ(notices.current(100), std::nullopt) << "a clock read before it came";
}

TEST(Notices, ANoticeMayLastLonger)
{
    platform::Notices notices;
    notices.show("F1: how to play", 1000, 6000);
    EXPECT_EQ(notices.current(6999).value_or(""), "F1: how to play");
    EXPECT_EQ(notices.current(7000), std::nullopt);
    // The 6000 belonged to the earlier notice alone: this one ends at 10000, not 14000.
    notices.show("pad connected: one", 8000);
    EXPECT_EQ(notices.current(8000 + platform::notice_milliseconds), std::nullopt) << "the next has the usual time";
}

}  // namespace
