// The SD folder as the card: the rename rules, what is opened (regular files only, never waited
// on, read-only files kept), links followed to their files, and the temporary files of each run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.hpp"
#include "system/sdmc.hpp"

namespace {

namespace fs = std::filesystem;
using platform::RenameRule;

// No process has this id (the kernel's stay below 2^22): a leftover of a run that was killed.
constexpr const char* dead_run = "4194305";
// Process 1 is always running: a temporary file of another game that is still playing.
constexpr const char* live_run = "1";

// The tests put files, links and FIFOs straight into a scratch folder, call the game's sdmc
// functions on paths such as "/save", and then look at the folder again from outside. The root and
// the rename rule are set through free functions and outlast a single test, so the fixture sets
// the root before each test and puts both back afterwards. A game path ending in ".tmp" is stored
// under a name that carries the process id, so checks on temporary files go through our_temp or
// spell out another run's id.
class SdmcCardTest : public ::testing::Test {
protected:
    // `card` is the SD root; `outside` holds link targets that lie beyond it.
    ScratchFolder card, outside;
    void SetUp() override
    {
        platform::set_sdmc_root(card.path());
        platform::clear_file_faults();
    }
    void TearDown() override
    {
        // The card rule set by one test would otherwise stay in force for the next.
        platform::set_rename_rule(RenameRule::replace);
        platform::set_sdmc_root({});
    }

    // The name on disk for this run's temporary file: "save" in process 1234 gives
    // "save.tmp-1234", which the game itself opens as "/save.tmp".
    std::string our_temp(const std::string& file) const { return file + ".tmp-" + std::to_string(getpid()); }

    // Writes `text` through the game's calls; false when the file could not be opened.
    static bool game_write(const char* path, const std::string& text)
    {
        FILE* file = sdmc_fopen(path, "w+b");
        if (file == nullptr) return false;
        sdmc_fwrite(text.data(), 1, text.size(), file);
        // Closing flushes the buffered bytes, so a write that fails only at that point also
        // returns false.
        return sdmc_fclose(file) == 0;
    }
};

TEST_F(SdmcCardTest, EachRenameRuleOntoAFileAndOntoNoFile)
{
    struct Case {
        RenameRule rule;
        bool onto_a_file;
        int result;
        int error;                         // when it fails
        std::string from_after, to_after;  // "" when the file is gone
    };
    const Case cases[] = {
        {RenameRule::replace, true, 0, 0, "", "new"},
        {RenameRule::replace, false, 0, 0, "", "new"},
        {RenameRule::card, true, -1, EEXIST, "new", "old"},
        {RenameRule::card, false, 0, 0, "", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule == RenameRule::card ? "card" : "replace") +
                     (c.onto_a_file ? ", onto a file" : ", onto no file"));
        // The last case may have left "to" behind, and the cases onto no file need it absent;
        // "from" is simply written afresh.
        fs::remove(card / "to");
        card.write("from", "new");
        if (c.onto_a_file) card.write("to", "old");
        platform::set_rename_rule(c.rule);
        // Cleared so that an EEXIST left by an earlier call cannot pass for this one's.
        errno = 0;
        EXPECT_EQ(sdmc_rename("/from", "/to"), c.result);
        if (c.result != 0) {
            EXPECT_EQ(errno, c.error);
        }
        // A successful rename takes "from" away, and reading it then would fail, so a missing file
        // is turned into the table's empty string.
        EXPECT_EQ(fs::exists(card / "from") ? card.read("from") : "", c.from_after);
        EXPECT_EQ(card.read("to"), c.to_after);
    }
}

TEST_F(SdmcCardTest, OnlyRegularFilesOpenAndNothingWaits)
{
    // Stops the test if the FIFO cannot be made, since the cases below would then report the error
    // of a missing file.
    ASSERT_EQ(mkfifo((card / "fifo").c_str(), 0644), 0);
    fs::create_directory(card / "folder");
    struct Case {
        const char* path;
        const char* mode;
        int error;
    };
    // A FIFO with no writer would block a plain read open for ever, and a write open fail.
    for (const Case& c : {Case{"/fifo", "rb", ENODEV}, Case{"/fifo", "r+b", ENODEV}, Case{"/fifo", "wb", ENXIO},
                          Case{"/folder", "rb", EISDIR}, Case{"/folder", "r+b", EISDIR}, Case{"/x", "", EINVAL},
                          Case{"/x", "q", EINVAL}}) {
        SCOPED_TRACE(std::string(c.path) + " " + c.mode);
        errno = 0;
        EXPECT_EQ(sdmc_fopen(c.path, c.mode), nullptr);
        EXPECT_EQ(errno, c.error);
    }
    // The "wb" open must not have replaced the FIFO with a regular file.
    EXPECT_TRUE(fs::is_fifo(card / "fifo"));
}

TEST_F(SdmcCardTest, AFileNoOneMayWriteIsReadOnlyEvenForRoot)
{
    card.write("save", "kept");
    // Takes away every write bit. The kernel lets root write regardless of these bits, so the
    // refusals below cannot rest on a plain open failing when the tests run as root.
    fs::permissions(card / "save", fs::perms::owner_read | fs::perms::group_read);
    for (const char* mode : {"r+b", "wb", "w+b", "ab"}) {
        errno = 0;
        EXPECT_EQ(sdmc_fopen("/save", mode), nullptr) << mode;
        EXPECT_EQ(errno, EACCES) << mode;
    }
    // "wb" and "w+b" truncate on opening, so a refusal that came after the open would already have
    // emptied the file.
    EXPECT_EQ(card.read("save"), "kept") << "nothing was cut";
    FILE* in = sdmc_fopen("/save", "rb");
    ASSERT_NE(in, nullptr);
    char text[4];
    EXPECT_EQ(sdmc_fread(text, 1, 4, in), 4u);
    EXPECT_EQ(sdmc_fclose(in), 0);
}

TEST_F(SdmcCardTest, AGameNameThatIsALinkNamesItsFileAndStaysALink)
{
    outside.write("progress", "old");
    fs::create_symlink(outside / "progress", card / "save");
    for (const RenameRule rule : {RenameRule::replace, RenameRule::card}) {
        SCOPED_TRACE(rule == RenameRule::card ? "card" : "replace");
        platform::set_rename_rule(rule);
        ASSERT_TRUE(game_write("/save.tmp", "new"));
        // The temporary file is named after the link's target, "progress", and placed in the
        // target's folder, so the rename stays within one folder.
        EXPECT_TRUE(fs::exists(outside / our_temp("progress"))) << "the temporary file is beside the link's file";
        // The card rule refuses to rename onto an existing file, so the game's order is remove and
        // then rename. After the remove the link dangles, and the rename below must still go
        // through it and make the target again.
        if (rule == RenameRule::card) {
            EXPECT_EQ(sdmc_rename("/save.tmp", "/save"), -1);
            EXPECT_EQ(sdmc_remove("/save"), 0);
            EXPECT_TRUE(fs::is_symlink(card / "save")) << "remove took the link's file, not the link";
        }
        EXPECT_EQ(sdmc_rename("/save.tmp", "/save"), 0);
        EXPECT_TRUE(fs::is_symlink(card / "save"));
        EXPECT_EQ(outside.read("progress"), "new");
        // Puts the old text back, so that "new" in the second round can come only from that
        // round's rename.
        outside.write("progress", "old");
    }
    fs::remove(card / "save");
    // The relative target is resolved from the link's own folder, so the link points at itself.
    fs::create_symlink("save", card / "save");
    errno = 0;
    EXPECT_EQ(sdmc_fopen("/save", "rb"), nullptr) << "a link to itself";
    EXPECT_EQ(errno, ELOOP);
}

TEST_F(SdmcCardTest, ATemporaryNameIsThisRunsOwnAndNeverWrittenThroughALink)
{
    outside.write("victim", "not the game's");
    // A link already sits at the exact name this run will use; writing through it would overwrite
    // the victim.
    fs::create_symlink(outside / "victim", card / our_temp("save"));
    ASSERT_TRUE(game_write("/save.tmp", "first"));
    EXPECT_EQ(outside.read("victim"), "not the game's");
    // The write succeeded by putting a regular file in the link's place.
    EXPECT_FALSE(fs::is_symlink(card / our_temp("save")));
    EXPECT_EQ(card.read(our_temp("save")), "first");

    ASSERT_TRUE(game_write("/save.tmp", "second")) << "this run's own earlier file is replaced";
    EXPECT_EQ(card.read(our_temp("save")), "second");
    EXPECT_FALSE(fs::exists(card / "save.tmp")) << "the plain name is the handheld's, not a file here";

    // The regular file from the writes has to go before a link can be planted at the same name,
    // this time for reading and removing.
    fs::remove(card / our_temp("save"));
    fs::create_symlink(outside / "victim", card / our_temp("save"));
    errno = 0;
    EXPECT_EQ(sdmc_fopen("/save.tmp", "rb"), nullptr) << "read through a link";
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(sdmc_remove("/save.tmp"), 0);
    // symlink_status asks about the link itself, where a plain exists would answer for its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(card / our_temp("save"))));
    EXPECT_EQ(outside.read("victim"), "not the game's");
}

TEST_F(SdmcCardTest, LeftoversOfKilledRunsAreTakenOverOnceTheNewestAsThisRunsOwn)
{
    // Plants a temporary file of run `run`, last written `minutes_ago` minutes ago. The time is
    // set after the text, because writing would move it to the present.
    const auto leftover = [&](const std::string& run, const std::string& text, int minutes_ago) {
        const auto path = card / ("save.tmp-" + run);
        card.write(path.filename(), text);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutes_ago));
    };
    leftover(dead_run, "newest", 1);
    leftover("4194306", "older", 5);
    // This is the most recent of all, yet it must not be chosen: its process is alive and its text
    // is no whole copy of the progress.
    leftover(live_run, "another game's", 0);
    ASSERT_EQ(mkfifo((card / "save.tmp-4194307").c_str(), 0644), 0);
    fs::create_symlink(outside / "victim", card / "save.tmp-4194308");
    outside.write("victim", "not the game's");

    // The first use of the temporary name triggers the takeover: the newest dead run's file
    // becomes this run's own and is what the open reads.
    FILE* in = sdmc_fopen("/save.tmp", "rb");
    ASSERT_NE(in, nullptr);
    // Zero-filled and read one byte short of its size, so the text always ends in a null for the
    // string comparison.
    char text[16] = {};
    sdmc_fread(text, 1, sizeof text - 1, in);
    sdmc_fclose(in);
    EXPECT_STREQ(text, "newest");

    // The newest leftover now bears this run's name and the older one is deleted, so neither old
    // name remains.
    EXPECT_FALSE(fs::exists(card / ("save.tmp-" + std::string(dead_run))));
    EXPECT_FALSE(fs::exists(card / "save.tmp-4194306"));
    EXPECT_EQ(card.read("save.tmp-1"), "another game's");
    EXPECT_TRUE(fs::is_fifo(card / "save.tmp-4194307")) << "never opened, left alone";
    EXPECT_FALSE(fs::exists(fs::symlink_status(card / "save.tmp-4194308"))) << "the link goes";
    EXPECT_EQ(outside.read("victim"), "not the game's");

    // This leftover appears after the takeover has happened, so removing this run's own file must
    // not touch it.
    leftover("4194309", "later", 0);
    EXPECT_EQ(sdmc_remove("/save.tmp"), 0);
    EXPECT_TRUE(fs::exists(card / "save.tmp-4194309")) << "taken over once in a run, not at every call";
}

// Where the file is missing, a whole copy of the progress (162 bytes of 0 and 1) may be the only
// one left: it is taken first, whoever's pid its name bears. Anything else keeps the rules above.
TEST_F(SdmcCardTest, WithNoFileAWholeCopyIsTakenWhateverPidItsNameBears)
{
    // 162 bytes of value 1 pass as whole progress; `cut` has valid bytes but only 100 of them, and
    // `not_progress` has the right length but the wrong bytes. The leftovers below point at these
    // strings, which must outlive the table.
    const std::string whole(162, '\1'), cut(100, '\1'), not_progress(162, '7');
    struct Leftover {
        const char* run;
        const std::string* text;
        int minutes_ago;
    };
    struct Case {
        const char* name;
        bool file_there;
        std::vector<Leftover> leftovers;
        std::string taken;                // what this run's temporary file then holds ("" for none)
        std::vector<std::string> stayed;  // the leftovers still there, by run
    };
    // In the case of the older whole copy, the cut file is newer by five minutes, yet the whole
    // one is taken and both old names are gone. With "save" present, the same live copy is left
    // alone, as its process may still be using it.
    const Case cases[] = {
        {"a live pid's whole copy", false, {{live_run, &whole, 0}}, whole, {}},
        {"a live pid's whole copy beside the file", true, {{live_run, &whole, 0}}, "", {live_run}},
        {"a live pid's cut copy", false, {{live_run, &cut, 0}}, "", {live_run}},
        {"a live pid's file of other bytes", false, {{live_run, &not_progress, 0}}, "", {live_run}},
        {"an older whole copy before a newer cut one", false, {{dead_run, &cut, 0}, {"4194306", &whole, 5}}, whole, {}},
        {"a live pid's whole copy before a dead one's cut copy",
         false,
         {{dead_run, &cut, 0}, {live_run, &whole, 5}},
         whole,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, set as the root in place of the fixture's card, so that no
        // leftover reaches the next case.
        ScratchFolder folder;
        platform::set_sdmc_root(folder.path());
        if (c.file_there) folder.write("save", "progress");
        for (const Leftover& leftover : c.leftovers) {
            const auto path = folder / (std::string("save.tmp-") + leftover.run);
            folder.write(path.filename(), *leftover.text);
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(leftover.minutes_ago));
        }
        std::string taken;
        // A failed open means that nothing was taken over, and `taken` stays empty as the table
        // expects.
        if (FILE* in = sdmc_fopen("/save.tmp", "rb")) {
            char text[200];
            // The bytes have no terminator, so the count read gives the length; the buffer is
            // larger than 162, so an overlong file would show as a mismatch.
            taken.assign(text, sdmc_fread(text, 1, sizeof text, in));
            sdmc_fclose(in);
        }
        EXPECT_EQ(taken, c.taken);
        std::vector<std::string> stayed;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            // This run's own file has the same prefix and is skipped, since it is what was taken
            // and not a leftover.
            if (name.starts_with("save.tmp-") && entry.path() != folder / our_temp("save"))
                stayed.push_back(name.substr(std::string_view("save.tmp-").size()));
        }
        // Directory order is unspecified, but no case expects more than one name here, so no
        // sorting is needed.
        EXPECT_EQ(stayed, c.stayed);
        if (c.file_there) {
            EXPECT_EQ(folder.read("save"), "progress");
        }
    }
}

}  // namespace
