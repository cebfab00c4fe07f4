// Which game paths reach the SD folder, and where; everything else is refused.
#include <gtest/gtest.h>

#include "system/sdmc.hpp"

namespace {

// Checks the mapping from game paths to host paths as text, with "/card" as the root. Accepted
// paths come back as a host path and refused ones as an empty optional. The root is set through a
// platform function and outlasts a test, so the fixture clears it afterwards.
class SdmcResolveTest : public ::testing::Test {
protected:
    void SetUp() override { platform::set_sdmc_root("/card"); }
    void TearDown() override { platform::set_sdmc_root({}); }
};

TEST_F(SdmcResolveTest, PathsInsideTheFolder)
{
    struct Case {
        const char* game_path;
        const char* host_path;
    };
    // Dots are special only when "." or ".." is a whole part of the path, so "a..b" and "..." stay
    // ordinary names.
    const Case cases[] = {
        {"/x", "/card/x"},
        {"x", "/card/x"},
        {"sdmc:/x", "/card/x"},
        {"sdmc:x", "/card/x"},
        {"//a///b/./c", "/card/a/b/c"},
        {"sdmc:/dir/save.bin", "/card/dir/save.bin"},
        {"a..b", "/card/a..b"},
        {"...", "/card/..."},
        {"dir/na:me", "/card/dir/na:me"},  // a colon after the first slash is part of a name
    };
    for (const auto& [game_path, host_path] : cases) {
        const auto resolved = platform::sdmc_resolve(game_path);
        // An assertion and not an expectation, because the next line dereferences the optional.
        ASSERT_TRUE(resolved.has_value()) << game_path;
        EXPECT_EQ(resolved->string(), host_path) << game_path;
    }
}

TEST_F(SdmcResolveTest, PathsThatWouldLeaveTheFolder)
{
    // clang-format off
    const char* refused[] = {
        "/../x", "../x", "a/../../x", "a/..", "sdmc:/../x", "sdmc:..",
        "other:/x", "romfs:/x", "SDMC:/x", ":/x", "",
    };
    // clang-format on
    for (const char* game_path : refused) {
        // "a/.." is refused too, although it would end at the root itself and not outside it.
        EXPECT_FALSE(platform::sdmc_resolve(game_path).has_value()) << game_path;
    }
}

TEST(SdmcWithoutFolder, NothingResolvesBeforeStartUpNamesTheFolder)
{
    platform::set_sdmc_root({});
    EXPECT_FALSE(platform::sdmc_resolve("/x").has_value());
}

}  // namespace
