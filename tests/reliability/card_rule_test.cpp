// The real program on an SD folder with the handheld card's rename rule (--sdmc-card), where a
// rename onto a file fails: ten pictures solved one after another are ten saves that each replace
// the file, and a restart finds all ten, also when the last save was cut between its two steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "game_harness.hpp"
#include "scratch_folder.hpp"
#include "solving_script.hpp"

namespace {

TEST(CardRule, TenPicturesSolvedInARowAreAllOnTheCardAfterARestart)
{
    ScratchFolder card, scratch;
    const auto script = testing_support::solving_script_in_a_row(5150, 10);
    std::ofstream(scratch / "ten.txt") << script.text;
    const std::vector<std::string> on_the_card{"--sdmc", card.path().string(), "--sdmc-card"};
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), TESSERAVOLTIX_PROGRAM);
        arguments.insert(arguments.end(), on_the_card.begin(), on_the_card.end());
        return testing_support::run_process(arguments);
    };

    const auto play = run({"--headless", "--input", (scratch / "ten.txt").string()});
    EXPECT_EQ(play.exit_status, 0) << play.err;
    EXPECT_EQ(play.err.find("cannot write"), std::string::npos) << play.err;
    const auto again = run({"--headless", "--frames", "1"});
    EXPECT_EQ(again.exit_status, 0) << again.err;

    const auto saved = testing_support::read_bytes(card / "TESSERAVOLTIX_2DS.sav");
    ASSERT_EQ(saved.size(), 162u);
    for (int picture = 0; picture < 81; ++picture) {
        EXPECT_EQ(saved[2 * picture + 1], picture < 10) << "picture " << picture << " solved";
        EXPECT_EQ(saved[2 * picture], picture < 27) << "picture " << picture << " unlocked (page 3 at ten)";
    }
    EXPECT_EQ(saved, script.progress_after) << "as the same play saves on this computer's rule";
    EXPECT_TRUE(testing_support::progress_temp_files(card.path()).empty());
}

// A kill between the card save's remove and its rename leaves only the whole temporary file. The
// pid in its name may be running again at the next start (after a reboot; pid 1 always is): the
// copy is still the game's progress and goes back in place.
TEST(CardRule, TheOnlyWholeCopyIsTakenBackWhateverPidItsNameBears)
{
    auto ten_solved = testing_support::first_run_save_bytes();
    for (int picture = 0; picture < 10; ++picture) ten_solved[2 * picture + 1] = 1;
    for (int picture = 18; picture < 27; ++picture) ten_solved[2 * picture] = 1;
    for (const char* pid : {"1", "4194305"}) {
        SCOPED_TRACE(std::string("left by pid ") + pid);
        ScratchFolder card;
        testing_support::write_bytes(card / ("TESSERAVOLTIX_2DS.sav.tmp-" + std::string(pid)), ten_solved);
        const auto run = testing_support::run_process(
            {TESSERAVOLTIX_PROGRAM, "--headless", "--frames", "2", "--sdmc", card.path().string(), "--sdmc-card"});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(testing_support::read_bytes(card / "TESSERAVOLTIX_2DS.sav"), ten_solved);
        EXPECT_TRUE(testing_support::progress_temp_files(card.path()).empty());
    }
}

}  // namespace
