// The pieces every file the player controls goes through: quoting it in messages, creating files
// exclusively, and the SD folder's lock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "scratch_folder.hpp"
#include "system/new_file.hpp"
#include "system/quoted_text.hpp"
#include "system/sdmc_lock.hpp"

namespace {

namespace fs = std::filesystem;

// Text quoting is checked against a table, while NewFile and SdmcLock work on real files in a
// fresh scratch folder for each test. NewFile and SdmcLock both act through their lifetimes: the
// constructor makes the file or refuses, and the destructor cleans up. The tests therefore use
// scopes and an optional to choose when that cleanup happens, then look at what is left on disk.
TEST(QuotedText, IsShortAndNothingInItReachesATerminalAsAControl)
{
    struct Case {
        std::string text;
        // The limit counts bytes of the source text, not of the quoted result: four control bytes
        // with a limit of 2 give two whole escapes, eight characters long, and then the dots.
        std::size_t most;
        std::string quoted;
    };
    const Case cases[] = {
        {"JUMP", 80, "JUMP"},
        {"\x1b[31mred", 80, "\\x1b[31mred"},
        {"tab\there\r\n", 80, "tab\\there\\r\\n"},
        {"back\\slash", 80, "back\\\\slash"},
        {std::string("nul\0!", 5), 80, "nul\\x00!"},
        {"\x7f", 80, "\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", 80, "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays
        {"\xc2\x9b"
         "2J",
         80, "\\xc2\\x9b2J"},                     // C1 CSI does not
        {"\xc0\xae", 80, "\\xc0\\xae"},           // over-long
        {"\xed\xa0\x80", 80, "\\xed\\xa0\\x80"},  // a surrogate
        {"\xe2\x82", 80, "\\xe2\\x82"},           // cut short
        {"\xef\xbb\xbf"
         "A",
         80, "\\xef\\xbb\\xbfA"},  // the invisible byte-order mark
        {"abcdef", 3, "abc..."},
        {"\x01\x02\x03\x04", 2, "\\x01\\x02..."},
        {std::string(10'000'000, 'k'), 80, std::string(80, 'k') + "..."},
    };
    // The failure message prints the expected quoted form and not the raw text, which holds
    // control bytes and in one case ten million characters.
    for (const auto& [text, most, quoted] : cases) {
        EXPECT_EQ(platform::quoted_text(text, most), quoted) << quoted;
    }
}

TEST(NewFile, IsNeverAnExistingFileNorWrittenThroughALink)
{
    ScratchFolder scratch;
    scratch.write("taken", "kept");
    scratch.write("target", "kept");
    fs::create_symlink(scratch.path() / "target", scratch.path() / "link");
    // A plain creating open would follow this link and make "nowhere", so a throw alone is not
    // enough and the missing target is checked as well.
    fs::create_symlink(scratch.path() / "nowhere", scratch.path() / "dangling");
    for (const char* name : {"taken", "link", "dangling"}) {
        EXPECT_THROW(platform::NewFile(scratch.path() / name), std::system_error) << name;
    }
    EXPECT_EQ(scratch.read("taken"), "kept");
    EXPECT_EQ(scratch.read("target"), "kept");
    EXPECT_FALSE(fs::exists(scratch.path() / "nowhere")) << "the dangling link's target was made";
}

TEST(NewFile, ReplacesItsTargetWholeOrIsRemoved)
{
    ScratchFolder scratch;
    scratch.write("target", "old");
    {
        // The inner scope ends the NewFile before the checks, so they see what its destructor
        // leaves behind after keep_as.
        platform::NewFile file(scratch.path() / "target.new");
        file.write("new ");
        file.write("bytes");
        file.keep_as(scratch.path() / "target");
    }
    EXPECT_EQ(scratch.read("target"), "new bytes");
    EXPECT_FALSE(fs::exists(scratch.path() / "target.new"));
    {
        // No keep_as here: leaving the scope must remove the half-written file and leave the
        // target with the bytes of the earlier replacement.
        platform::NewFile abandoned(scratch.path() / "target.new");
        abandoned.write("half");
    }
    EXPECT_FALSE(fs::exists(scratch.path() / "target.new")) << "a file not kept stays";
    EXPECT_EQ(scratch.read("target"), "new bytes");
}

TEST(SdmcLock, OneGameAtATimeAndTheFolderIsLeftAsItWas)
{
    ScratchFolder scratch;
    // Held in an optional so that the lock can be released in the middle of the test, while the
    // folder lives on.
    std::optional<platform::SdmcLock> first(std::in_place, scratch.path());
    EXPECT_TRUE(first->held());
    try {
        platform::SdmcLock second(scratch.path());
        ADD_FAILURE() << "a second lock was taken";
    } catch (const platform::SdmcLockError& error) {
        // Both locks belong to this process, so the pid named in the message is the test's own;
        // the lock must refuse a second holder even within one process.
        EXPECT_EQ(std::string(error.what()), "the SD folder " + scratch.path().string() +
                                                 " is in use by another TESSERAVOLTIX (pid " +
                                                 std::to_string(getpid()) + ")");
    }
    first.reset();
    EXPECT_TRUE(fs::is_empty(scratch.path())) << "the lock file stayed";
    // Taking the lock again shows that the release freed it, beyond removing its file.
    const platform::SdmcLock again(scratch.path());
    EXPECT_TRUE(again.held());
}

TEST(SdmcLock, AFolderNoFileCanBeMadeInIsPlayedWithoutALockButALinkIsRefused)
{
    // Files cannot be created in /proc/self, even by root, so the constructor must return without
    // throwing and report that no lock is held.
    EXPECT_FALSE(platform::SdmcLock("/proc/self").held());
    ScratchFolder scratch;
    // The link dangles on purpose: following it would create "elsewhere", which the last check
    // rules out.
    fs::create_symlink(scratch.path() / "elsewhere", scratch.path() / platform::sdmc_lock_file_name);
    EXPECT_THROW(platform::SdmcLock(scratch.path()), platform::SdmcLockError);
    EXPECT_FALSE(fs::exists(scratch.path() / "elsewhere"));
}

}  // namespace
