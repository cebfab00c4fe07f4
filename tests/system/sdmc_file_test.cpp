// The game's file calls in the SD folder, and the faults a test injects into them.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "scratch_folder.hpp"
#include "system/sdmc.hpp"

namespace {

// Runs the game's file calls on a real temporary folder and checks both what they return and what
// is left on disk. The fixture makes that folder the SD root before each test, so a path given to
// an sdmc_ call and a path under `card` name the same file. Faults and root are set through the
// platform functions, not held by the fixture, so they are reset around every test. Each fault is
// set first and the calls under it come after.
class SdmcFileTest : public ::testing::Test {
protected:
    ScratchFolder card;
    void SetUp() override
    {
        platform::set_sdmc_root(card.path());
        platform::clear_file_faults();
    }
    void TearDown() override
    {
        // Without these two resets the next test in the process would start with this test's
        // faults and with a root whose folder belongs to `card`.
        platform::clear_file_faults();
        platform::set_sdmc_root({});
    }
};

TEST_F(SdmcFileTest, ProgressFileRoundTripInTheFolder)
{
    EXPECT_EQ(sdmc_fopen("/save.bin", "r+b"), nullptr) << "r+b fails while the file is absent";

    FILE* out = sdmc_fopen("sdmc:/save.bin", "w+b");
    ASSERT_NE(out, nullptr);
    const unsigned char bytes[] = {1, 2, 3};
    EXPECT_EQ(sdmc_fwrite(bytes, 1, 3, out), 3u);
    EXPECT_EQ(sdmc_fclose(out), 0);
    EXPECT_EQ(card.read("save.bin"), std::string("\1\2\3"));

    FILE* in = sdmc_fopen("save.bin", "r+b");
    ASSERT_NE(in, nullptr);
    // One byte more than the file holds, so a count of 3 shows where the file ended and not where
    // the buffer did.
    unsigned char back[4] = {};
    EXPECT_EQ(sdmc_fread(back, 1, 4, in), 3u) << "a short read at the end of the file";
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(sdmc_fclose(in), 0);
}

TEST_F(SdmcFileTest, RefusedPathsFailWithAccessDenied)
{
    card.write("inside", "x");
    // A successful call need not reset errno, so it is zeroed before each refused call; otherwise
    // an EACCES left from the call before would pass the check.
    errno = 0;
    EXPECT_EQ(sdmc_fopen("/../escape", "wb"), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_FALSE(std::filesystem::exists(card.path().parent_path() / "escape"));

    errno = 0;
    EXPECT_EQ(sdmc_rename("/inside", "other:/inside"), -1);
    EXPECT_EQ(errno, EACCES);
    errno = 0;
    // One step down and two up ends in the parent of the folder, although the path does not begin
    // with "..".
    EXPECT_EQ(sdmc_remove("a/../../inside"), -1);
    EXPECT_EQ(errno, EACCES);
    // The one file took part in both the refused rename and the refused remove, and must have
    // survived both.
    EXPECT_EQ(card.read("inside"), "x");
}

TEST_F(SdmcFileTest, RenameAndRemoveWorkInsideTheFolder)
{
    card.write("new", "n");
    EXPECT_EQ(sdmc_rename("/new", "sdmc:/old"), 0);
    EXPECT_FALSE(std::filesystem::exists(card.path() / "new"));
    EXPECT_EQ(card.read("old"), "n");
    EXPECT_EQ(sdmc_remove("old"), 0);
    EXPECT_FALSE(std::filesystem::exists(card.path() / "old"));
}

TEST_F(SdmcFileTest, FailOpenRefusesEveryOpen)
{
    card.write("save.bin", "x");
    platform::set_file_faults({.fail_open = true});
    // The file exists, so here the null can only come from the fault; the next open uses a mode
    // that would create its file.
    EXPECT_EQ(sdmc_fopen("/save.bin", "r+b"), nullptr);
    EXPECT_EQ(sdmc_fopen("/fresh.bin", "w+b"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(card.path() / "fresh.bin"));
}

TEST_F(SdmcFileTest, WritesFailAfterTheByteBudgetWithAPartialItemCount)
{
    // The budget of 10 bytes is shared by both streams: 4 go to the first, 4 to the second, and
    // the last 2 to the first again.
    platform::set_file_faults({.fail_write_after = 10});
    FILE* first = sdmc_fopen("/a", "wb");
    FILE* second = sdmc_fopen("/b", "wb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const char text[] = "0123456789abcdef";

    EXPECT_EQ(sdmc_fwrite(text, 1, 4, first), 4u);
    EXPECT_EQ(sdmc_fwrite(text, 4, 2, second), 1u) << "6 bytes left hold one 4-byte item";
    errno = 0;
    EXPECT_EQ(sdmc_fwrite(text, 4, 1, first), 0u) << "2 bytes left hold no 4-byte item";
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(sdmc_fwrite(text, 1, 3, first), 2u) << "but two single bytes";
    EXPECT_EQ(sdmc_fwrite(text, 1, 1, second), 0u);
    sdmc_fclose(first);
    sdmc_fclose(second);
    // "0123" from the first write, then "01" from the three-byte write that was cut to two; with
    // the 4 bytes in b that makes 10.
    EXPECT_EQ(card.read("a"), "012301");
    EXPECT_EQ(card.read("b"), "0123");
}

TEST_F(SdmcFileTest, FailCloseStillClosesTheStream)
{
    platform::set_file_faults({.fail_close = true});
    FILE* out = sdmc_fopen("/save.bin", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(sdmc_fwrite("abc", 1, 3, out), 3u);
    EXPECT_EQ(sdmc_fclose(out), EOF);
    EXPECT_EQ(card.read("save.bin"), "abc") << "the buffered bytes were flushed by the close";
}

TEST_F(SdmcFileTest, FailRenameMovesNothing)
{
    card.write("tmp", "t");
    platform::set_file_faults({.fail_rename = true});
    EXPECT_EQ(sdmc_rename("/tmp", "/save"), -1);
    EXPECT_EQ(card.read("tmp"), "t");
    EXPECT_FALSE(std::filesystem::exists(card.path() / "save"));
}

TEST_F(SdmcFileTest, ClearingFaultsRestoresTheCalls)
{
    // The open and the write further down each meet one of these two faults if clearing leaves it
    // behind.
    platform::set_file_faults({.fail_open = true, .fail_write_after = 0});
    platform::clear_file_faults();
    FILE* out = sdmc_fopen("/save.bin", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(sdmc_fwrite("ab", 1, 2, out), 2u);
    EXPECT_EQ(sdmc_fclose(out), 0);
}

}  // namespace
