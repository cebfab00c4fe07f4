// Where the SD folder lives by default, and getting it ready.
#include <gtest/gtest.h>

#include "scratch_folder.hpp"
#include "system/sdmc_folder.hpp"

namespace {

// Checks how the default SD folder is chosen from two environment-style values, and how a chosen
// folder is made ready. The choice is tested on plain strings, so the real environment plays no
// part. An absolute data home wins; an unset, empty or relative one falls back to the home folder.
// Preparation is tested on a temporary folder.
TEST(SdmcFolder, DefaultPlaceFollowsTheDataHome)
{
    struct Case {
        const char* xdg_data_home;
        const char* home;
        const char* folder;
    };
    // clang-format off
    const Case cases[] = {
        {"/data", "/home/me", "/data/tesseravoltix/sdmc"},
        {nullptr, "/home/me", "/home/me/.local/share/tesseravoltix/sdmc"},
        {"", "/home/me", "/home/me/.local/share/tesseravoltix/sdmc"},
        {"relative/data", "/home/me", "/home/me/.local/share/tesseravoltix/sdmc"},
        {"/data", nullptr, "/data/tesseravoltix/sdmc"},
    };
    // clang-format on
    for (const auto& [xdg, home, folder] : cases) {
        EXPECT_EQ(platform::default_sdmc_folder(xdg, home).string(), folder)
            << (xdg ? xdg : "(unset)") << " " << (home ? home : "(unset)");
    }
    EXPECT_THROW(platform::default_sdmc_folder(nullptr, nullptr), platform::SdmcFolderError);
    // Empty strings count as unset for both values, so no place is left to choose.
    EXPECT_THROW(platform::default_sdmc_folder("", ""), platform::SdmcFolderError);
}

TEST(SdmcFolder, PreparingCreatesMissingFoldersAndKeepsExistingOnes)
{
    ScratchFolder scratch;
    const auto folder = scratch.path() / "a" / "b";
    platform::prepare_sdmc_folder(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    scratch.write("a/b/save.bin", "kept");
    // The second call meets a folder with a save in it, and must neither fail nor empty it.
    platform::prepare_sdmc_folder(folder);
    EXPECT_EQ(scratch.read("a/b/save.bin"), "kept");
}

TEST(SdmcFolder, AFileIsNoFolder)
{
    ScratchFolder scratch;
    scratch.write("file", "x");
    EXPECT_THROW(platform::prepare_sdmc_folder(scratch.path() / "file"), platform::SdmcFolderError);
    // A folder cannot be made beneath a plain file, so this fails one level further up than the
    // case before.
    EXPECT_THROW(platform::prepare_sdmc_folder(scratch.path() / "file" / "below"), platform::SdmcFolderError);
}

}  // namespace
