// Noticing the game's writes to the SD folder, in a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_folder.hpp"
#include "web/folder_watch.hpp"

namespace {

namespace fs = std::filesystem;
using platform::FolderWatch;

void write_file(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class FolderWatchTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    const fs::path& folder = scratch.path();
};

TEST_F(FolderWatchTest, AFolderLeftAloneIsUnchanged)
{
    write_file(folder / "kept.sav", "progress");
    FolderWatch watch(folder);
    EXPECT_FALSE(watch.changed());
    EXPECT_FALSE(watch.changed());
}

TEST_F(FolderWatchTest, EachKindOfWriteIsSeenOnce)
{
    FolderWatch watch(folder);
    write_file(folder / "game.sav", "12");
    EXPECT_TRUE(watch.changed()) << "a file made";
    EXPECT_FALSE(watch.changed());
    write_file(folder / "game.sav", "1234");
    EXPECT_TRUE(watch.changed()) << "a file written longer";
    EXPECT_FALSE(watch.changed());
    fs::remove(folder / "game.sav");
    EXPECT_TRUE(watch.changed()) << "a file removed";
    EXPECT_FALSE(watch.changed());
    fs::create_directory(folder / "sub");
    EXPECT_TRUE(watch.changed()) << "a folder made";
}

// The game saves by writing a temporary file and renaming it over the old one within one pass:
// the same name and size as before, and possibly the same time of change.
TEST_F(FolderWatchTest, ARenameOverAFileOfTheSameSizeAndTimeIsSeen)
{
    write_file(folder / "game.sav", "AAAA");
    FolderWatch watch(folder);
    write_file(folder / "game.sav.tmp", "BBBB");
    fs::last_write_time(folder / "game.sav.tmp", fs::last_write_time(folder / "game.sav"));
    fs::rename(folder / "game.sav.tmp", folder / "game.sav");
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
}

TEST_F(FolderWatchTest, AMissingFolderLooksEmptyUntilItHoldsSomething)
{
    const fs::path later = folder / "later";
    FolderWatch watch(later);
    EXPECT_FALSE(watch.changed());
    fs::create_directory(later);
    EXPECT_FALSE(watch.changed()) << "an empty folder holds nothing new";
    write_file(later / "game.sav", "x");
    EXPECT_TRUE(watch.changed());
}

}  // namespace
