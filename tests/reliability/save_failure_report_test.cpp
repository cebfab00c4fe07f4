// What a host hears of the game's saves (system/file_failure.hpp): the game's own start-up and
// save, on SD folders that let it down in each way a player meets, and on folders that are fine,
// where the failures the game expects (no file yet, the probes, the card's refused rename) are
// never told. Standard error keeps the game's own line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "game_harness.hpp"
#include "game_steps.hpp"
#include "system/file_failure.hpp"
#include "system/sdmc.hpp"

namespace {

using testing_support::PrintTo;
namespace fs = std::filesystem;
using testing_support::GameHarness;

struct Outcome {
    std::vector<std::string> reasons;  // each distinct reason heard, in order
    std::string errors;                // what the game wrote to standard error
};

struct Folder {
    std::string name;
    std::function<void(GameHarness&)> before_start;  // the SD folder as the game finds it
    std::function<void(GameHarness&)> before_save;   // what breaks between start-up and the next save
    std::vector<std::string> reasons;                // what the host hears; none for a folder that is fine
    bool as_other_user = false;                      // a folder mode root would pass through
};

void nothing(GameHarness&) {}

void write_progress(GameHarness& game)
{
    testing_support::write_bytes(game.save_file(), testing_support::first_run_save_bytes());
}

// Start-up, then a picture solved, which saves (the folder made ready before).
Outcome start_and_save(GameHarness& game, const Folder& folder)
{
    Outcome outcome;
    const platform::FileFailureListener listener([&](const platform::FileFailure& failure) {
        if (outcome.reasons.empty() || outcome.reasons.back() != failure.reason)
            outcome.reasons.push_back(failure.reason);
    });
    ::testing::internal::CaptureStderr();
    game.start();
    folder.before_save(game);
    game_steps::open_and_solve(game, 0);
    outcome.errors = ::testing::internal::GetCapturedStderr();
    return outcome;
}

// The same as an ordinary user (nobody) in a child process when this is root, whom no folder
// mode stops; the outcome comes back through a pipe, the reasons one a line, then the errors.
Outcome start_and_save_as_other_user(GameHarness& game, const Folder& folder)
{
    if (geteuid() != 0) return start_and_save(game, folder);
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        constexpr uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
        const Outcome outcome = start_and_save(game, folder);
        std::string message;
        for (const auto& reason : outcome.reasons) message += reason + "\n";
        message += "\n" + outcome.errors;
        const bool written = write(ends[1], message.data(), message.size()) == ssize_t(message.size());
        _exit(written ? 0 : 4);
    }
    close(ends[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) message.append(buffer, size_t(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the child as nobody ended with status " + std::to_string(status));
    Outcome outcome;
    size_t at = 0;
    for (size_t end; (end = message.find('\n', at)) != at && end != std::string::npos; at = end + 1)
        outcome.reasons.push_back(message.substr(at, end - at));
    outcome.errors = message.substr(at + 1);
    return outcome;
}

class SaveFailureReport : public ::testing::TestWithParam<Folder> {};

TEST_P(SaveFailureReport, RealFailuresAreToldOnceEachAndExpectedOnesNever)
{
    const Folder& folder = GetParam();
    GameHarness game;
    folder.before_start(game);
    const Outcome outcome =
        folder.as_other_user ? start_and_save_as_other_user(game, folder) : start_and_save(game, folder);
    EXPECT_EQ(outcome.reasons, folder.reasons);
    if (folder.reasons.empty()) {
        EXPECT_EQ(outcome.errors, "");
    } else {
        EXPECT_NE(outcome.errors.find("TESSERAVOLTIX: "), std::string::npos) << outcome.errors;
        EXPECT_NE(outcome.errors.find("progress is kept in memory only\n"), std::string::npos) << outcome.errors;
    }
}

const std::string io_error = std::strerror(EIO);

INSTANTIATE_TEST_SUITE_P(
    Folders, SaveFailureReport,
    ::testing::Values(Folder{"FirstStart", nothing, nothing, {}}, Folder{"ProgressThere", write_progress, nothing, {}},
                      Folder{"ProgressThereOnTheCard",
                             [](GameHarness& game) {
                                 write_progress(game);
                                 platform::set_rename_rule(platform::RenameRule::card);
                             },
                             nothing,
                             {}},
                      Folder{"ReadOnlyFile",
                             [](GameHarness& game) {
                                 write_progress(game);
                                 fs::permissions(game.save_file(), fs::perms::owner_read);
                             },
                             nothing,
                             {"read-only file"}},
                      Folder{"ReadOnlyFolder",
                             [](GameHarness& game) {
                                 using fs::perms;
                                 fs::permissions(game.sdmc(), perms::owner_read | perms::owner_exec |
                                                                  perms::group_read | perms::group_exec |
                                                                  perms::others_read | perms::others_exec);
                             },
                             nothing,
                             {"read-only folder"},
                             true},
                      Folder{"AFolderInTheFilesPlace",
                             [](GameHarness& game) { fs::create_directory(game.save_file()); },
                             nothing,
                             {"a folder is in the file's place"}},
                      Folder{"AFifoInTheFilesPlace",
                             [](GameHarness& game) { mkfifo(game.save_file().c_str(), 0600); },
                             nothing,
                             {"not a regular file"}},
                      Folder{"FolderGoneAfterStartUp",
                             nothing,
                             [](GameHarness& game) { fs::remove_all(game.sdmc()); },
                             {"folder missing"}},
                      Folder{"DiskFull",
                             write_progress,
                             [](GameHarness&) { platform::set_file_faults({.fail_write_after = 0}); },
                             {"disk full"}},
                      Folder{"CloseFails",
                             write_progress,
                             [](GameHarness&) { platform::set_file_faults({.fail_close = true}); },
                             {io_error}},
                      Folder{"RenameFails",
                             write_progress,
                             [](GameHarness&) { platform::set_file_faults({.fail_rename = true}); },
                             {io_error}},
                      Folder{"CardRemoveFails",
                             [](GameHarness& game) {
                                 write_progress(game);
                                 platform::set_rename_rule(platform::RenameRule::card);
                             },
                             [](GameHarness&) { platform::set_file_faults({.fail_remove = true}); },
                             {io_error}}),
    [](const auto& info) { return info.param.name; });

// The calls on an open stream: a read that fails is told (a short read at the end is not), and
// errno still says why after the listener ran, whatever the listener did to it.
TEST(SaveFailureReport, AStreamsReadErrorIsToldAndErrnoKept)
{
    GameHarness game;
    std::vector<platform::FileFailure> heard;
    const platform::FileFailureListener listener([&](const platform::FileFailure& failure) {
        heard.push_back(failure);
        errno = 0;
    });

    FILE* file = sdmc_fopen("/data.bin", "wb");
    ASSERT_NE(file, nullptr);
    unsigned char byte = 0;
    errno = 0;
    EXPECT_EQ(sdmc_fread(&byte, 1, 1, file), 0u) << "a stream open only to write";
    EXPECT_EQ(errno, EBADF);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].call, platform::FileCall::read);
    EXPECT_EQ(heard[0].reason, std::strerror(EBADF));
    EXPECT_EQ(sdmc_fclose(file), 0);

    file = sdmc_fopen("/data.bin", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(sdmc_fread(&byte, 1, 1, file), 0u) << "an empty file";
    EXPECT_EQ(sdmc_fclose(file), 0);
    EXPECT_EQ(heard.size(), 1u) << "the end of a file is no failure";

    errno = 0;
    EXPECT_EQ(sdmc_fopen("/no/such/folder/file", "wb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].call, platform::FileCall::open);
    EXPECT_EQ(heard[1].game_path, "/no/such/folder/file");
    EXPECT_EQ(heard[1].reason, "folder missing");
}

}  // namespace
