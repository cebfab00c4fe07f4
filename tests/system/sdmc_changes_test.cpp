// The SD folder's count of changes: it moves with every game file call that changes the folder,
// and only with those, so a host that copies the folder elsewhere copies it after each change.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "scratch_folder.hpp"
#include "system/sdmc.hpp"
#include "system/sdmc_changes.hpp"

namespace {

namespace fs = std::filesystem;
using platform::FileFaults;
using platform::RenameRule;

// What the folder holds: each name with its bytes (a link with where it leads).
std::map<std::string, std::string> contents(const ScratchFolder& folder)
{
    // Only names and bytes go into this map, so two snapshots compare equal when a file is
    // rewritten with the bytes it already had.
    std::map<std::string, std::string> held;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const auto name = entry.path().filename();
        // The entry is asked whether it is a link before anything is read, so a link is held by
        // its target and not by the bytes behind it.
        held[name.string()] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : folder.read(name);
    }
    return held;
}

// A failed open returns quietly because several cases mean it to fail, and the results of the
// write and the close are dropped so that a case with a fault runs to its end. Empty text skips
// the write, which leaves what the open alone does, such as the cut made by "wb".
void write(const char* path, const char* mode, const std::string& text)
{
    FILE* file = sdmc_fopen(path, mode);
    if (file == nullptr) return;
    if (!text.empty()) sdmc_fwrite(text.data(), 1, text.size(), file);
    sdmc_fclose(file);
}

// The mode is a parameter because a stream opened with "r+b" may write: a case that only reads
// through it shows that the count follows what was done and not what the mode allows.
void read(const char* path, const char* mode)
{
    FILE* file = sdmc_fopen(path, mode);
    if (file == nullptr) return;
    char bytes[16];
    sdmc_fread(bytes, 1, sizeof bytes, file);
    sdmc_fclose(file);
}

TEST(SdmcChanges, EveryCallThatChangesTheFolderCountsAndNoOther)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        // Expected of the count and of the folder's contents alike.
        bool changes;
        FileFaults faults = {};
        RenameRule rule = RenameRule::replace;
        bool dead_runs_leftover = false;  // "save.tmp-PID" of a run that is gone
    };
    // Each row starts from "save" holding "progress", "spare" and "locked". The texts are chosen
    // to show in the bytes: "P" written in place turns "progress" into "Progress", where a small
    // "p" would leave the contents equal and fail the row's own check. With fail_write_after at 1,
    // one byte of "PRO" lands and the row counts as a change; at 0 nothing lands and it does not.
    const Case cases[] = {
        {"a new file written", [] { write("/fresh", "w+b", "x"); }, true},
        {"a file cut by an open to write", [] { write("/save", "wb", ""); }, true},
        {"a file written in place", [] { write("/save", "r+b", "P"); }, true},
        {"a file appended to", [] { write("/save", "ab", "!"); }, true},
        {"a write whose close fails", [] { write("/save", "wb", "x"); }, true, {.fail_close = true}},
        {"a write cut short by a full disk", [] { write("/save", "r+b", "PRO"); }, true, {.fail_write_after = 1}},
        {"a rename", [] { sdmc_rename("/save", "/other"); }, true},
        {"a rename over a file", [] { sdmc_rename("/spare", "/save"); }, true},
        {"a remove", [] { sdmc_remove("/save"); }, true},
        {"the temporary file written", [] { write("/save.tmp", "w+b", "x"); }, true},
        {"a dead run's leftover taken over by a read", [] { read("/save.tmp", "rb"); }, true, {}, {}, true},
        {"a read", [] { read("/save", "rb"); }, false},
        {"an open to read and write, only read", [] { read("/save", "r+b"); }, false},
        {"a failed open", [] { read("/missing", "rb"); }, false},
        {"a read of a temporary file not there", [] { read("/save.tmp", "rb"); }, false},
        {"an open to write a read-only file", [] { write("/locked", "wb", "x"); }, false},
        {"an open to write out of the folder", [] { write("/../escape", "wb", "x"); }, false},
        {"an open to write that fails", [] { write("/fresh", "wb", "x"); }, false, {.fail_open = true}},
        {"a write that stores nothing", [] { write("/save", "r+b", "P"); }, false, {.fail_write_after = 0}},
        {"a rename of a file not there", [] { sdmc_rename("/missing", "/save"); }, false},
        {"a rename the card's rule refuses", [] { sdmc_rename("/spare", "/save"); }, false, {}, RenameRule::card},
        {"a rename that fails", [] { sdmc_rename("/save", "/other"); }, false, {.fail_rename = true}},
        {"a remove of a file not there", [] { sdmc_remove("/missing"); }, false},
        {"a remove that fails", [] { sdmc_remove("/save"); }, false, {.fail_remove = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so no row sees what an earlier one wrote, renamed or removed.
        ScratchFolder folder;
        folder.write("save", "progress");
        folder.write("spare", "spare");
        folder.write("locked", "locked");
        ASSERT_EQ(chmod((folder / "locked").c_str(), 0444), 0);
        // Linux caps process ids at 4194304 (2 to the 22nd), so 4194305 is out of reach. The
        // leftover is written before the snapshot, so taking it over shows as a change of
        // contents.
        if (c.dead_runs_leftover) folder.write("save.tmp-4194305", "left");  // no process has this id
        platform::set_sdmc_root(folder.path());
        platform::set_rename_rule(c.rule);
        platform::set_file_faults(c.faults);
        const auto held_before = contents(folder);
        // Read after all the setup, so the files written above cannot be taken for the call's own
        // change.
        const auto before = platform::sdmc_changes();

        c.call();

        // These settings outlive the loop's body, so they are put back for the tests that run
        // later. The resets come before the second reading of the count, so they must not move it
        // either.
        platform::clear_file_faults();
        platform::set_rename_rule(RenameRule::replace);
        platform::set_sdmc_root({});
        // Only whether the count moved is compared, not by how much; the next test pins the step
        // for one written stream.
        EXPECT_EQ(platform::sdmc_changes() != before, c.changes);
        // This checks the table itself: a fault that did not bite, or a write that left the same
        // bytes, would fail here.
        EXPECT_EQ(contents(folder) != held_before, c.changes) << "the case changes the folder as it says";
    }
}

// The host copying the folder after a pass finds the bytes in the file: a stream counts once closed.
TEST(SdmcChanges, AStreamCountsWhenItIsClosed)
{
    ScratchFolder folder;
    platform::set_sdmc_root(folder.path());
    // Read before the open, so the equality checked before the close covers creating the file as
    // well as writing to it.
    const auto before = platform::sdmc_changes();
    FILE* file = sdmc_fopen("/save", "w+b");
    ASSERT_NE(file, nullptr);
    sdmc_fwrite("progress", 1, 8, file);
    EXPECT_EQ(platform::sdmc_changes(), before) << "counted before the bytes reached the file";
    sdmc_fclose(file);
    // Open, write and close of one new file together add exactly one.
    EXPECT_EQ(platform::sdmc_changes(), before + 1);
    platform::set_sdmc_root({});
}

}  // namespace
