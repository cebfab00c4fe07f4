// Progress: counting solved pictures, unlocking pages, and the progress file on the SD card.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "case_names.hpp"
#include "game_steps.hpp"
#include "system/sdmc.hpp"

namespace {

using namespace game_steps;
using testing_support::first_run_save_bytes;
using testing_support::GameHarness;
using testing_support::PrintTo;
using testing_support::read_bytes;
using testing_support::write_bytes;

// The count of solved pictures at which each page from 2 on opens.
const std::map<int, int> page_opened_at_count = {{10, 2}, {15, 3}, {20, 4}, {25, 5}, {30, 6}, {35, 7}, {40, 8}};

// True only when all nine entries of the page are unlocked; page 2, for example, is entries 18 to
// 26. A partly unlocked page makes both this and page_locked false, so neither can stand in for
// the negation of the other.
bool page_unlocked(int page)
{
    for (int k = 9 * page; k < 9 * page + 9; ++k)
        if (!Level[k].unlocked) return false;
    return true;
}

bool page_locked(int page)
{
    for (int k = 9 * page; k < 9 * page + 9; ++k)
        if (Level[k].unlocked) return false;
    return true;
}

// The byte a bool flag really holds.
int stored_byte(const bool& flag) { return *reinterpret_cast<const unsigned char*>(&flag); }

// Walks every possible count, because checkunlock compares for equality: count 10 opens page 2,
// while 9 and 11 open nothing beyond the first two pages.
TEST(Checkunlock, OpensOnePageOnlyWhenTheCountEqualsItsThreshold)
{
    GameHarness game;
    for (int count = 0; count <= catalogue_size; ++count) {
        // Needed on every round: checkunlock only sets flags, so without it the page opened at
        // count 10 would still be open at count 11 and fail the comparison below.
        InitGame();
        for (auto& picture : Level) picture.finished = false;
        // Solved entries are taken from the end of the catalogue, so a page opens by how many
        // pictures are solved and not by which ones. At count 10 the last ten entries are solved,
        // and page 2 opens although none of its own pictures is among them.
        for (int k = catalogue_size - count; k < catalogue_size; ++k) Level[k].finished = true;
        checkunlock();
        SCOPED_TRACE("solved pictures: " + std::to_string(count));
        // The flags were set by hand, so this holds only if checkunlock recounts them into succes
        // itself.
        EXPECT_EQ(succes, count);
        const auto threshold = page_opened_at_count.find(count);
        const int opened = threshold == page_opened_at_count.end() ? -1 : threshold->second;
        EXPECT_TRUE(page_unlocked(0) && page_unlocked(1));
        for (int page = 2; page < 9; ++page) EXPECT_EQ(page_unlocked(page), page == opened) << "page " << page;
        for (int page = 2; page < 9; ++page)
            if (page != opened) {
                // Stronger than the check above, which a page with some entries unlocked would
                // also pass.
                EXPECT_TRUE(page_locked(page)) << "page " << page;
            }
    }
}

TEST(Checkunlock, NeverClearsAnUnlockedFlag)
{
    GameHarness game;
    InitGame();
    for (int k = 0; k < catalogue_size; ++k) Level[k].unlocked = true;
    // Twelve lies between the thresholds 10 and 15, so no page is due to open and any flag that
    // changes here was wrongly cleared.
    for (int k = 0; k < 12; ++k) Level[k].finished = true;
    checkunlock();
    for (int page = 0; page < 9; ++page) EXPECT_TRUE(page_unlocked(page)) << "page " << page;
}

class ProgressFile : public ::testing::Test {
protected:
    GameHarness game;

    // The bytes must be on the card before start, since the game loads its progress while starting
    // up.
    void start_with_file(const std::vector<std::uint8_t>& bytes)
    {
        write_bytes(game.save_file(), bytes);
        game.start();
    }
    bool no_temp_file() const { return testing_support::progress_temp_files(game.sdmc()).empty(); }
};

TEST_F(ProgressFile, FirstRunCreatesTheFileFromTheDefaults)
{
    game.start();
    EXPECT_EQ(read_bytes(game.save_file()), first_run_save_bytes());
    EXPECT_TRUE(no_temp_file());
    for (int k = 0; k < catalogue_size; ++k) {
        // Entries 0 to 17 are pages 0 and 1, the two that are open with nothing solved.
        EXPECT_EQ(Level[k].unlocked, k < 18) << "entry " << k;
        EXPECT_FALSE(Level[k].finished) << "entry " << k;
    }
    EXPECT_EQ(succes, 0);
    EXPECT_FALSE(save_blocked);
}

// Entry k: the file says unlocked when k is even, solved when k leaves 2 divided by 3.
class PartialProgressFile : public ProgressFile, public ::testing::WithParamInterface<int> {};

// Each entry takes two bytes, unlocked at 2k and solved at 2k + 1, and a flag whose byte lies past
// the end of the file keeps its default. With 10 bytes, entries 0 to 4 come from the file and
// entry 5 onwards from the defaults. With 161 bytes, entry 80 has its unlocked byte but not its
// solved one.
TEST_P(PartialProgressFile, SetsOnlyTheFlagsItHoldsAndIsNotRewrittenAtStartUp)
{
    const int size = GetParam();
    std::vector<std::uint8_t> whole(save_size);
    for (int k = 0; k < catalogue_size; ++k) {
        whole[2 * k] = k % 2 == 0;
        // The remainder 2 makes the last entry solved, since 80 = 3 * 26 + 2. That is what tells
        // the 161-byte file, with 26 solved, from the whole one, with 27.
        whole[2 * k + 1] = k % 3 == 2;
    }
    const std::vector<std::uint8_t> file(whole.begin(), whole.begin() + size);
    start_with_file(file);

    int solved = 0;
    for (int k = 0; k < catalogue_size; ++k) {
        const bool unlocked = 2 * k < size ? whole[2 * k] != 0 : k < 18;
        const bool finished = 2 * k + 1 < size ? whole[2 * k + 1] != 0 : false;
        EXPECT_EQ(Level[k].unlocked, unlocked) << "entry " << k;
        EXPECT_EQ(Level[k].finished, finished) << "entry " << k;
        solved += finished;
    }
    // The five sizes give 0, 0, 1, 26 and 27 solved pictures, none of them a threshold. A new size
    // or pattern must keep to that, or entering the menu would open a page and the unlocked flags
    // would no longer match the file.
    EXPECT_EQ(succes, solved);
    EXPECT_EQ(read_bytes(game.save_file()), file) << "Load does not write";
    EXPECT_FALSE(save_blocked);
}

// The sizes sit on the edges: nothing, half an entry, five whole entries, one byte short, and
// complete. The generated names must stay unique and free of punctuation for GoogleTest to accept
// them.
INSTANTIATE_TEST_SUITE_P(Sizes, PartialProgressFile, ::testing::Values(0, 1, 10, 161, 162),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

TEST_F(ProgressFile, TenByteFileTheNextSaveWritesAll162Bytes)
{
    // Read in pairs: entries 0 and 4 are unlocked and solved, 1 is neither, 2 is unlocked only,
    // and 3 is solved but locked. Entries 1 and 3 differ from the defaults, so the save must keep
    // what was loaded and not start again from the defaults.
    const std::vector<std::uint8_t> file = {1, 1, 0, 0, 1, 0, 0, 1, 1, 1};
    start_with_file(file);
    open_and_solve(game, 2);

    std::vector<std::uint8_t> expected = first_run_save_bytes();
    std::copy(file.begin(), file.end(), expected.begin());
    expected[2 * 2 + 1] = 1;
    EXPECT_EQ(read_bytes(game.save_file()), expected);
}

TEST_F(ProgressFile, LongerFileIsReadFor162BytesAndCutByTheNextSave)
{
    std::vector<std::uint8_t> file = progress_bytes(18, 3);
    // The 38 extra bytes are ones, so that reading past byte 162 would have something to show; the
    // save must drop them.
    file.resize(200, 1);
    start_with_file(file);
    EXPECT_EQ(succes, 3);
    EXPECT_TRUE(page_locked(2));

    open_and_solve(game, 5);
    std::vector<std::uint8_t> expected = progress_bytes(18, 3);
    expected[2 * 5 + 1] = 1;
    EXPECT_EQ(read_bytes(game.save_file()), expected);
}

// Any non-zero byte counts as set, but the flag in memory must be exactly 1, and so must the byte
// the next save writes.
TEST_F(ProgressFile, NonZeroBytesAreReadAsSetAndSavedAsOne)
{
    std::vector<std::uint8_t> file = first_run_save_bytes();
    file[2 * 20] = 0x02;     // entry 20 unlocked
    file[2 * 1 + 1] = 0xFF;  // entry 1 solved
    file[2 * 4 + 1] = 0x80;  // entry 4 solved
    start_with_file(file);
    // The raw byte is looked at because a plain truth test could pass for a flag that still held
    // 0x02.
    EXPECT_EQ(stored_byte(Level[20].unlocked), 1);
    EXPECT_EQ(stored_byte(Level[1].finished), 1);
    EXPECT_EQ(stored_byte(Level[4].finished), 1);
    EXPECT_EQ(succes, 2);

    open_and_solve(game, 0);
    std::vector<std::uint8_t> expected = first_run_save_bytes();
    expected[2 * 20] = 1;
    expected[2 * 0 + 1] = 1;
    expected[2 * 1 + 1] = 1;
    expected[2 * 4 + 1] = 1;
    EXPECT_EQ(read_bytes(game.save_file()), expected);
}

// Ten solved pictures with page 2 locked is a state the file can hold. Start-up ends in the menu,
// where the count meets the threshold and the page opens, in memory only until the next save.
TEST_F(ProgressFile, CountOnAThresholdWithItsPageLockedOpensThePageOnEnteringTheMenu)
{
    const std::vector<std::uint8_t> file = progress_bytes(18, 10);
    start_with_file(file);
    EXPECT_EQ(succes, 10);
    EXPECT_TRUE(page_unlocked(2));
    EXPECT_TRUE(page_locked(3));
    EXPECT_EQ(read_bytes(game.save_file()), file) << "entering the menu does not save";
}

// The count is already past 10, so equality can no longer open page 2: neither loading 12 nor
// solving a thirteenth picture reaches a threshold.
TEST_F(ProgressFile, TwelveSolvedWithPageTwoLockedKeepsItLocked)
{
    start_with_file(progress_bytes(18, 12));
    EXPECT_EQ(succes, 12);
    EXPECT_TRUE(page_locked(2));
    EXPECT_EQ(5 * 2 - succes, -2) << "the count the page's unlock hint shows";

    open_and_solve(game, 12);
    EXPECT_EQ(succes, 13);
    EXPECT_TRUE(page_locked(2));
    std::vector<std::uint8_t> expected = progress_bytes(18, 13);
    EXPECT_EQ(read_bytes(game.save_file()), expected);
}

struct ThresholdSolve {
    int unlocked_below;  // the file's unlocked entries
    int solved_before;   // entries 0..solved_before-1 solved in the file
    int page_opened;     // the page the next solve opens
};

class ThresholdSolveTest : public ProgressFile, public ::testing::WithParamInterface<ThresholdSolve> {};

// For {18, 9, 2}, entries 0 to 8 are solved and solving entry 9 brings the count to 10. Page 2
// opens, and the single save must hold both the solved byte 19 and the unlocked bytes 36, 38, up
// to 52. A new case needs solved_before below unlocked_below, so that the picture to solve can be
// opened.
TEST_P(ThresholdSolveTest, OpensThePageAndStoresItInTheSameSave)
{
    const ThresholdSolve c = GetParam();
    start_with_file(progress_bytes(c.unlocked_below, c.solved_before));
    // Without this, a page already open in the file would let the test pass with nothing having
    // been opened.
    ASSERT_TRUE(page_locked(c.page_opened));

    const int picture = c.solved_before;  // the next unsolved entry
    open_and_solve(game, picture);

    EXPECT_EQ(succes, c.solved_before + 1);
    EXPECT_TRUE(page_unlocked(c.page_opened));
    std::vector<std::uint8_t> expected = progress_bytes(c.unlocked_below, c.solved_before + 1);
    for (int k = 9 * c.page_opened; k < 9 * c.page_opened + 9; ++k) expected[2 * k] = 1;
    EXPECT_EQ(read_bytes(game.save_file()), expected);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ThresholdSolveTest,
                         ::testing::Values(ThresholdSolve{18, 9, 2}, ThresholdSolve{27, 14, 3},
                                           ThresholdSolve{72, 39, 8}),
                         [](const auto& info) { return "Solve" + std::to_string(info.param.solved_before + 1); });

TEST_F(ProgressFile, SolvingASolvedPictureAgainRewritesTheSameContent)
{
    const std::vector<std::uint8_t> file = progress_bytes(18, 1);
    start_with_file(file);
    // Done after loading, so the game keeps its progress in memory while the card holds zeros. The
    // old content can then only come back through a fresh save.
    write_bytes(game.save_file(), std::vector<std::uint8_t>(save_size, 0));  // to see the rewrite

    open_and_solve(game, 0);
    EXPECT_EQ(succes, 1);
    EXPECT_TRUE(Level[0].finished);
    EXPECT_EQ(read_bytes(game.save_file()), file);
}

// Saves that the card breaks: tests/reliability/save_fault_test.cpp.

// A progress file that can be read but not written (no one may write it: the card's read-only
// attribute) is loaded, said once to be kept, and never written.
TEST_F(ProgressFile, AReadOnlyFileIsLoadedAndNeverWritten)
{
    const std::vector<std::uint8_t> file = progress_bytes(27, 10);
    write_bytes(game.save_file(), file);
    namespace fs = std::filesystem;
    // Replaces the whole set of permissions with the read bits, after the content has been
    // written.
    fs::permissions(game.save_file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    ::testing::internal::CaptureStderr();
    game.start();
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("TESSERAVOLTIX_2DS.sav cannot be written"), std::string::npos) << warning;
    EXPECT_TRUE(save_blocked);
    EXPECT_EQ(succes, 10);
    EXPECT_TRUE(page_unlocked(2));
    EXPECT_TRUE(Level[9].finished && !Level[10].finished);

    ::testing::internal::CaptureStderr();
    // Play goes on with saving blocked: entry 10 becomes solved in memory, while the card keeps
    // the ten solved entries it had.
    open_and_solve(game, 10);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once, at start-up";
    EXPECT_TRUE(Level[10].finished);
    EXPECT_EQ(read_bytes(game.save_file()), file);
    EXPECT_TRUE(no_temp_file());
}

// A progress file that exists but cannot be read is never replaced.
struct UnreadableFile {
    std::string name;
    std::function<void(GameHarness&)> prepare;  // before start-up
    std::function<void()> after_start_up;       // undoes a fault, if any
};

class UnreadableProgressFile : public ProgressFile, public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableProgressFile, StartsFromTheDefaultsAndNeverWritesOverIt)
{
    GetParam().prepare(game);
    // A sorted picture of the card: folders end in a slash and files carry their size, so a stray
    // temporary file, a removed entry or a changed length shows up. Sorting is needed because
    // directory iteration has no fixed order.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(game.sdmc())) {
            std::string name = entry.path().string();
            if (entry.is_directory())
                name += "/";
            else
                name.append(" ").append(std::to_string(entry.file_size()));
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    const auto bytes_before =
        std::filesystem::is_regular_file(game.save_file()) ? read_bytes(game.save_file()) : std::vector<std::uint8_t>{};

    ::testing::internal::CaptureStderr();
    game.start();
    const std::string warning = ::testing::internal::GetCapturedStderr();
    // Lifting the fault before the solve matters: opening would work again by then, so an
    // untouched file shows that the block set at start-up lasts.
    GetParam().after_start_up();

    EXPECT_TRUE(save_blocked);
    EXPECT_NE(warning.find("TESSERAVOLTIX_2DS.sav"), std::string::npos) << warning;
    for (int k = 0; k < catalogue_size; ++k) {
        EXPECT_EQ(Level[k].unlocked, k < 18) << "entry " << k;
        EXPECT_FALSE(Level[k].finished) << "entry " << k;
    }

    ::testing::internal::CaptureStderr();
    // What the solve prints is captured and dropped; only the flags and the card are judged here.
    open_and_solve(game, 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Level[0].finished);
    EXPECT_EQ(listing(), before);
    if (std::filesystem::is_regular_file(game.save_file())) {
        EXPECT_EQ(read_bytes(game.save_file()), bytes_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableProgressFile,
                         ::testing::Values(UnreadableFile{"FolderOfThatName",
                                                          [](GameHarness& g) {
                                                              std::filesystem::create_directory(g.save_file());
                                                              // Gives the folder some content, whose loss or
                                                              // change of size the listing would reveal.
                                                              write_bytes(g.save_file() / "inside", {7, 7, 7});
                                                          },
                                                          [] {}},
                                           UnreadableFile{"OpenFailsAtStartUp",
                                                          [](GameHarness& g) {
                                                              // Two pictures are solved in the file, so finding
                                                              // none solved after start-up shows that the defaults
                                                              // were used.
                                                              write_bytes(g.save_file(), progress_bytes(18, 2));
                                                              platform::set_file_faults({.fail_open = true});
                                                          },
                                                          [] { platform::clear_file_faults(); }}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
