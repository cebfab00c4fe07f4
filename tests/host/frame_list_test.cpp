// The --dump-frames list: which frames it names, and which lists are refused.
#include <gtest/gtest.h>

#include "host/frame_list.hpp"

namespace {

using platform::FrameList;

TEST(FrameList, DefaultIsEveryFrame)
{
    const FrameList all;
    EXPECT_TRUE(all.is_all());
    EXPECT_TRUE(all.contains(1));
    EXPECT_TRUE(all.contains(123456789));
}

// Both ends of a range belong to it, and 7-7 names the single frame 7. The numbers outside sit
// mostly right next to a listed one, to catch limits that are off by one.
TEST(FrameList, NumbersAndRanges)
{
    const FrameList list = FrameList::parse("1,10,200-240,7-7");
    const std::uint64_t inside[] = {1, 7, 10, 200, 201, 239, 240};
    const std::uint64_t outside[] = {0, 2, 6, 8, 9, 11, 199, 241, 1000};
    for (const auto frame : inside) EXPECT_TRUE(list.contains(frame)) << frame;
    for (const auto frame : outside) EXPECT_FALSE(list.contains(frame)) << frame;
    EXPECT_FALSE(list.is_all());
}

TEST(FrameList, BadListsAreRefused)
{
    // Frames count from 1, so 0 is refused even as the start of a range. So are backward ranges,
    // empty items, spaces, signs and numbers beyond 64 bits.
    const char* bad[] = {"",  ",",  "1,", ",1",    "1,,2", "0",  "0-3", "5-2",
                         "a", "1-", "-4", "1-2-3", "1 ,2", "+3", "2.5", "99999999999999999999"};
    for (const char* text : bad) EXPECT_THROW(FrameList::parse(text), platform::FrameListError) << '"' << text << '"';
}

}  // namespace
