// Saves that the SD folder breaks, under both rename rules (this computer's, where a rename
// replaces the file, and the handheld card's, where it cannot): no card, a write that stops at
// any byte, a close or a rename that fails, a disk that fills up between two saves, a first-run
// save that cannot be made, and the card's remove-then-rename cut at either step. The progress on
// the card is what it was or complete, never a part, and the game plays on with its progress in
// memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "3ds.h"
#include "case_names.hpp"
#include "game_harness.hpp"
#include "game_steps.hpp"
#include "system/sdmc.hpp"
#include "variables.h"

namespace {

using platform::FileFaults;
using platform::RenameRule;
using testing_support::GameHarness;
using testing_support::keys;
using testing_support::PrintTo;
using testing_support::read_bytes;
using Bytes = std::vector<std::uint8_t>;

constexpr int picture_0_finished = 1, picture_1_finished = 3;  // their bytes in the file

constexpr RenameRule both_rules[] = {RenameRule::replace, RenameRule::card};

std::string rule_name(RenameRule rule) { return rule == RenameRule::card ? "the card's rule" : "replacing renames"; }

// The defaults with pictures 9 to 12 solved: progress a default file does not hold.
Bytes earlier_progress()
{
    Bytes bytes = testing_support::first_run_save_bytes();
    for (int picture = 9; picture <= 12; ++picture) bytes[2 * picture + 1] = 1;
    return bytes;
}

Bytes with_solved(Bytes bytes, std::initializer_list<int> finished_bytes)
{
    for (const int at : finished_bytes) bytes[at] = 1;
    return bytes;
}

bool no_temp_file(const GameHarness& game) { return testing_support::progress_temp_files(game.sdmc()).empty(); }

// Opens `picture` and solves it with the stylus; returns what the game wrote to stderr.
std::string open_and_solve(GameHarness& game, int picture)
{
    ::testing::internal::CaptureStderr();
    game_steps::open_and_solve(game, picture);
    return ::testing::internal::GetCapturedStderr();
}

// From the solved picture back to the menu, with A.
void back_to_menu(GameHarness& game)
{
    game.frame();
    game.frame(keys(KEY_A));
}

TEST(SaveUnderFaults, AWriteThatStopsAtAnyByteKeepsTheOldFileAndTheGamePlaysOn)
{
    for (const RenameRule rule : both_rules)
        for (long budget = 0; budget < 162; ++budget) {
            SCOPED_TRACE(rule_name(rule) + ", writes fail after byte " + std::to_string(budget));
            GameHarness game;
            platform::set_rename_rule(rule);
            testing_support::write_bytes(game.save_file(), earlier_progress());
            game.start(5);
            platform::set_file_faults({.fail_write_after = budget});

            const std::string warning = open_and_solve(game, 0);
            ASSERT_TRUE(victory);
            EXPECT_NE(warning.find("cannot write"), std::string::npos) << warning;
            EXPECT_NE(warning.find("TESSERAVOLTIX_2DS.sav"), std::string::npos) << warning;
            EXPECT_EQ(read_bytes(game.save_file()), earlier_progress());
            EXPECT_TRUE(no_temp_file(game));

            platform::clear_file_faults();
            back_to_menu(game);
            ASSERT_TRUE(menu_mode);
            open_and_solve(game, 1);
            ASSERT_TRUE(victory);
            EXPECT_EQ(read_bytes(game.save_file()),
                      with_solved(earlier_progress(), {picture_0_finished, picture_1_finished}))
                << "the save after the fault holds the progress kept in memory";
        }
}

TEST(SaveUnderFaults, ADiskThatFillsBetweenTwoSavesKeepsTheFirst)
{
    for (const RenameRule rule : both_rules)
        for (const long room_after_first_save : {0L, 1L, 81L, 161L}) {
            SCOPED_TRACE(rule_name(rule) + ", room for " + std::to_string(room_after_first_save) +
                         " bytes after the first save");
            GameHarness game;
            platform::set_rename_rule(rule);
            testing_support::write_bytes(game.save_file(), earlier_progress());
            game.start(5);
            platform::set_file_faults({.fail_write_after = 162 + room_after_first_save});

            open_and_solve(game, 0);
            const Bytes first_save = with_solved(earlier_progress(), {picture_0_finished});
            ASSERT_EQ(read_bytes(game.save_file()), first_save);
            back_to_menu(game);
            const std::string warning = open_and_solve(game, 1);
            ASSERT_TRUE(victory);
            EXPECT_NE(warning.find("cannot write"), std::string::npos) << warning;
            EXPECT_EQ(read_bytes(game.save_file()), first_save);
            EXPECT_TRUE(no_temp_file(game));
        }
}

// A save that cannot be made at all: the old file stays, no temporary file is left, and the next
// save, once the card works again, holds everything solved since.
struct SaveFault {
    std::string name;
    std::function<void(GameHarness&)> inject;
};

class FailedSave : public ::testing::TestWithParam<SaveFault> {};

TEST_P(FailedSave, KeepsTheOldFileAndTheProgressInMemory)
{
    GameHarness game;
    testing_support::write_bytes(game.save_file(), earlier_progress());
    game.start(5);
    GetParam().inject(game);

    const std::string warning = open_and_solve(game, 0);
    EXPECT_TRUE(Level[0].finished);
    EXPECT_NE(warning.find("TESSERAVOLTIX_2DS.sav"), std::string::npos) << warning;

    platform::clear_file_faults();
    platform::set_sdmc_root(game.sdmc());
    EXPECT_EQ(read_bytes(game.save_file()), earlier_progress());
    EXPECT_TRUE(no_temp_file(game));

    back_to_menu(game);
    ASSERT_TRUE(menu_mode) << "the solved state still answers";
    open_and_solve(game, 1);
    EXPECT_EQ(read_bytes(game.save_file()), with_solved(earlier_progress(), {picture_0_finished, picture_1_finished}))
        << "the next save holds both solved pictures";
}

// Writes that stop at some byte: SaveUnderFaults above, at every byte.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedSave,
    ::testing::Values(SaveFault{"NoCard", [](GameHarness&) { platform::set_sdmc_root({}); }},
                      SaveFault{"CardFolderGone",
                                [](GameHarness& g) { platform::set_sdmc_root(g.sdmc() / "removed"); }},
                      SaveFault{"OpenFails", [](GameHarness&) { platform::set_file_faults({.fail_open = true}); }},
                      SaveFault{"CloseFails", [](GameHarness&) { platform::set_file_faults({.fail_close = true}); }},
                      SaveFault{"RenameFails", [](GameHarness&) { platform::set_file_faults({.fail_rename = true}); }}),
    [](const auto& info) { return info.param.name; });

TEST(SaveUnderFaults, AFailedSaveLeavesNoFileWhenThereWasNone)
{
    GameHarness game;
    game.start(5);
    std::filesystem::remove(game.save_file());
    platform::set_file_faults({.fail_write_after = 50});
    open_and_solve(game, 0);
    EXPECT_FALSE(std::filesystem::exists(game.save_file()));
    EXPECT_TRUE(no_temp_file(game));
}

struct FirstRunFault {
    const char* name;
    FileFaults faults;
};

class FirstRunSave : public ::testing::TestWithParam<FirstRunFault> {};

// No progress file yet, and the one start-up makes cannot be written: the game starts from the
// defaults and leaves no file (not even a partial one) until a save succeeds.
TEST_P(FirstRunSave, ThatFailsStartsFromTheDefaultsAndLeavesNoPartialFile)
{
    for (const RenameRule rule : both_rules) {
        SCOPED_TRACE(rule_name(rule));
        GameHarness game;
        platform::set_rename_rule(rule);
        platform::set_file_faults(GetParam().faults);
        ::testing::internal::CaptureStderr();
        game.start(5);
        const std::string warning = ::testing::internal::GetCapturedStderr();

        EXPECT_NE(warning.find("cannot write"), std::string::npos) << warning;
        EXPECT_TRUE(menu_mode);
        EXPECT_FALSE(save_blocked);
        EXPECT_FALSE(std::filesystem::exists(game.save_file()));
        EXPECT_TRUE(no_temp_file(game));

        platform::clear_file_faults();
        open_and_solve(game, 0);
        EXPECT_EQ(read_bytes(game.save_file()),
                  with_solved(testing_support::first_run_save_bytes(), {picture_0_finished}));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FirstRunSave,
                         ::testing::Values(FirstRunFault{"DiskFull", {.fail_write_after = 0}},
                                           FirstRunFault{"WriteStopsHalfWay", {.fail_write_after = 81}},
                                           FirstRunFault{"CloseFails", {.fail_close = true}},
                                           FirstRunFault{"RenameFails", {.fail_rename = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A card whose every open fails cannot tell the game that the file is missing, so start-up treats
// it as a file it cannot read: defaults, no writing for the whole run (said once, at start-up),
// and nothing on the card.
TEST(FirstRunSaveOpenFails, StartsFromTheDefaultsAndWritesNothingForTheRun)
{
    GameHarness game;
    platform::set_file_faults({.fail_open = true});
    ::testing::internal::CaptureStderr();
    game.start(5);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("cannot read"), std::string::npos) << warning;
    EXPECT_NE(warning.find("progress is kept in memory only"), std::string::npos) << warning;
    EXPECT_TRUE(save_blocked);

    platform::clear_file_faults();
    const std::string save_warning = open_and_solve(game, 0);
    EXPECT_TRUE(victory);
    EXPECT_EQ(save_warning, "") << "said once, at start-up";
    EXPECT_TRUE(std::filesystem::is_empty(game.sdmc()));
}

// Under the card's rule a save removes the old file and then renames the new one into its place.
// Cut at either step, the card keeps the old progress or the new, and the next start-up reads it.
struct CardStepFault {
    const char* name;
    FileFaults faults;
    bool new_progress_kept;  // the progress the failed save was writing is on the card
};

class CardSave : public ::testing::TestWithParam<CardStepFault> {};

TEST_P(CardSave, CutBetweenItsStepsKeepsTheOldOrTheNewProgressForTheNextStart)
{
    GameHarness game;
    platform::set_rename_rule(RenameRule::card);
    testing_support::write_bytes(game.save_file(), earlier_progress());
    game.start(5);
    platform::set_file_faults(GetParam().faults);

    const std::string warning = open_and_solve(game, 0);
    ASSERT_TRUE(victory);
    EXPECT_NE(warning.find("cannot write"), std::string::npos) << warning;
    const Bytes new_progress = with_solved(earlier_progress(), {picture_0_finished});
    const Bytes expected = GetParam().new_progress_kept ? new_progress : earlier_progress();

    platform::clear_file_faults();
    game.restart(5);
    EXPECT_EQ(read_bytes(game.save_file()), expected);
    EXPECT_EQ(Level[0].finished, GetParam().new_progress_kept);
    EXPECT_TRUE(Level[9].finished && Level[12].finished);
    EXPECT_TRUE(no_temp_file(game));
}

INSTANTIATE_TEST_SUITE_P(Steps, CardSave,
                         ::testing::Values(CardStepFault{"OldFileCannotBeRemoved", {.fail_remove = true}, false},
                                           CardStepFault{
                                               "RenameAfterTheRemoveFails", {.renames_before_failing = 1}, true},
                                           CardStepFault{"FirstRenameFails", {.fail_rename = true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The card's rename after the remove fails: the temporary file is then the only copy of the new
// progress. The next save breaks in its turn, at any step: that copy outlasts it, and the next
// start-up finds the progress of the first save at least.
struct SecondSaveFault {
    const char* name;
    FileFaults faults;
};

class AfterTheCardsLastRenameFailed : public ::testing::TestWithParam<SecondSaveFault> {};

TEST_P(AfterTheCardsLastRenameFailed, TheNextSaveNeverDropsTheOnlyCopy)
{
    GameHarness game;
    platform::set_rename_rule(RenameRule::card);
    testing_support::write_bytes(game.save_file(), earlier_progress());
    game.start(5);
    platform::set_file_faults({.renames_before_failing = 1});
    open_and_solve(game, 0);
    ASSERT_FALSE(std::filesystem::exists(game.save_file())) << "the old file went, the new one stayed aside";
    const Bytes first_save = with_solved(earlier_progress(), {picture_0_finished});

    platform::set_file_faults(GetParam().faults);
    back_to_menu(game);
    const std::string warning = open_and_solve(game, 1);
    ASSERT_TRUE(victory);
    EXPECT_NE(warning.find("cannot write"), std::string::npos) << warning;

    platform::clear_file_faults();
    game.restart(5);
    EXPECT_TRUE(Level[0].finished) << "the first save's progress is on the card";
    EXPECT_TRUE(Level[9].finished && Level[12].finished);
    EXPECT_EQ(read_bytes(game.save_file()), first_save);
    EXPECT_TRUE(no_temp_file(game));
}

INSTANTIATE_TEST_SUITE_P(Faults, AfterTheCardsLastRenameFailed,
                         ::testing::Values(SecondSaveFault{"DiskFull", {.fail_write_after = 0}},
                                           SecondSaveFault{"WriteStopsHalfWay", {.fail_write_after = 81}},
                                           SecondSaveFault{"CloseFails", {.fail_close = true}},
                                           SecondSaveFault{"OpenFails", {.fail_open = true}},
                                           SecondSaveFault{"RenamesFail", {.fail_rename = true}},
                                           SecondSaveFault{"RemoveFails", {.fail_remove = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
