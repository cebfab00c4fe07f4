// The program killed (SIGKILL) around the save that solving a picture makes, under both rename
// rules (this computer's, where a rename replaces the file, and the handheld card's, where the
// old file is removed first): after every kill the program starts again on the same SD folder,
// and then the progress file is exactly the old one or exactly the new one, and no temporary file
// is left.
//   Placed kills: the run stops itself at a named step of its save (TESSERAVOLTIX_STOP_SAVE_AT,
//   platform/system/save_stop.hpp), the test sees what the folder holds there, kills it, and
//   knows which progress the restart must find, however long a save takes on this disk.
//   Timed kills: for the moments between the named steps, each run stops itself at the save's
//   first step, goes on, and is killed at a seeded random moment within twice the time the rest
//   of a save takes here: every kill falls inside the save or just after it, however long the
//   program takes to start and the disk to sync.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "game_harness.hpp"
#include "patience.hpp"
#include "scratch_folder.hpp"
#include "solving_script.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::Bytes;
using testing_support::ChildProcess;

constexpr std::string_view save_name = "TESSERAVOLTIX_2DS.sav";
constexpr std::string_view temp_prefix = "TESSERAVOLTIX_2DS.sav.tmp";  // each run adds its own ending
constexpr int timed_kills = 60;                                        // for each rule

// Change notifications for one folder: files moved in.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify is not available");
    }
    ~FolderWatch() { close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits (up to `patience`) for a file named `name` to be moved in; false when none came.
    bool wait_for_move(std::string_view name, std::chrono::milliseconds patience)
    {
        const auto give_up = Clock::now() + patience;
        alignas(inotify_event) char buffer[4096];
        while (Clock::now() < give_up) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const ssize_t length = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string_view(event->name) == name) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// The real program solving picture 0 over an older progress file, on an SD folder of its own.
class SolvingRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A few idle menu frames before the picture opens, then a long idle tail: the program is
        // always still running when it is killed.
        script_ = testing_support::solving_script(seed, old_progress_, 10, 200'000);
        std::ofstream(script_file_) << script_.text;
        ASSERT_EQ(script_.progress_after.size(), 162u);
        ASSERT_NE(script_.progress_after, old_progress_);
    }

    std::vector<std::string> command(std::vector<std::string> arguments, bool card) const
    {
        arguments.insert(arguments.begin(), TESSERAVOLTIX_PROGRAM);
        arguments.insert(arguments.end(), {"--sdmc", card_.path().string()});
        if (card) arguments.push_back("--sdmc-card");
        return arguments;
    }

    // The old progress on the card, then the solving run; `environment` as ChildProcess takes it.
    std::unique_ptr<ChildProcess> start_solving(bool card, std::optional<std::size_t> frames = std::nullopt,
                                                const std::vector<std::string>& environment = {})
    {
        testing_support::write_bytes(save_file(), old_progress_);
        std::vector<std::string> arguments{"--headless", "--input", script_file_.string()};
        if (frames) arguments.insert(arguments.end(), {"--frames", std::to_string(*frames)});
        return std::make_unique<ChildProcess>(command(arguments, card), environment);
    }

    // The program started again on the card for one frame, as a player would after the kill;
    // what it left there must be the old progress or the new, and no temporary file. Returns
    // whether it is the new one.
    bool restart_finds_old_or_new(bool card, const std::string& when)
    {
        const auto after = testing_support::run_process(command({"--headless", "--frames", "1"}, card));
        EXPECT_EQ(after.exit_status, 0) << "killed " << when << ": " << after.err;
        const Bytes on_card = testing_support::read_bytes(save_file());
        const bool is_old = on_card == old_progress_, is_new = on_card == script_.progress_after;
        EXPECT_TRUE(is_old || is_new) << "killed " << when << ": the file is neither (" << on_card.size() << " bytes)";
        EXPECT_TRUE(testing_support::progress_temp_files(card_.path()).empty())
            << "killed " << when << ": a temporary file is left";
        return is_new;
    }

    std::filesystem::path save_file() const { return card_ / std::string(save_name); }

    static constexpr std::uint64_t seed = 31337;
    ScratchFolder card_, scratch_;
    std::filesystem::path script_file_ = scratch_ / "solve.txt";
    Bytes old_progress_ = testing_support::earlier_progress();
    testing_support::SolvingScript script_;
};

// ---- Placed kills ----

// What the SD folder holds at a step: the progress file (old, new or none) and this run's
// temporary file (none, begun but not whole, or whole: the new progress).
enum class Progress { old_file, new_file, none };
enum class Temp { none, begun, whole };

struct PlacedKill {
    const char* name;
    bool card;         // the card's rename rule (--sdmc-card)
    const char* step;  // TESSERAVOLTIX_STOP_SAVE_AT
    Progress progress_file;
    Temp temp_file;
    bool restart_finds_new;
};

void PrintTo(const PlacedKill& kill, std::ostream* out) { *out << kill.name; }

class KilledAtAStep : public SolvingRun, public ::testing::WithParamInterface<PlacedKill> {};

TEST_P(KilledAtAStep, TheSaveStopsThereAndARestartFindsTheProgressOfThatStep)
{
    const PlacedKill& kill = GetParam();
    const auto child = start_solving(kill.card, std::nullopt, {std::string("TESSERAVOLTIX_STOP_SAVE_AT=") + kill.step});
    ASSERT_TRUE(child->wait_stopped(1min))
        << "the run ended before its save reached \"" << kill.step << "\": " << child->wait().err;

    const std::string at = std::string("at \"") + kill.step + "\"";
    const auto progress = [&] {
        if (!std::filesystem::exists(save_file())) return Progress::none;
        const Bytes bytes = testing_support::read_bytes(save_file());
        EXPECT_TRUE(bytes == old_progress_ || bytes == script_.progress_after)
            << at << ": the progress file is neither";
        return bytes == script_.progress_after ? Progress::new_file : Progress::old_file;
    };
    EXPECT_EQ(progress(), kill.progress_file) << "the progress file " << at;
    const auto temps = testing_support::progress_temp_files(card_.path());
    if (kill.temp_file == Temp::none) {
        EXPECT_TRUE(temps.empty()) << "a temporary file " << at;
    } else {
        ASSERT_EQ(temps.size(), 1u) << "this run's temporary file " << at;
        const Bytes temp = testing_support::read_bytes(temps[0]);
        if (kill.temp_file == Temp::whole)
            EXPECT_EQ(temp, script_.progress_after) << "the temporary file " << at;
        else
            EXPECT_LT(temp.size(), script_.progress_after.size()) << "the temporary file whole already " << at;
    }

    child->kill(SIGKILL);
    ASSERT_EQ(child->wait().signal, SIGKILL);
    EXPECT_EQ(restart_finds_old_or_new(kill.card, at), kill.restart_finds_new);
}

// Every step of a save under each rule (the replacing rename removes no file first).
INSTANTIATE_TEST_SUITE_P(
    Rules, KilledAtAStep,
    ::testing::Values(PlacedKill{"ReplacingRenameOpened", false, "opened", Progress::old_file, Temp::begun, false},
                      PlacedKill{"ReplacingRenameWriting", false, "writing", Progress::old_file, Temp::begun, false},
                      PlacedKill{"ReplacingRenameClosed", false, "closed", Progress::old_file, Temp::whole, false},
                      PlacedKill{"ReplacingRenameRenamed", false, "renamed", Progress::new_file, Temp::none, true},
                      PlacedKill{"CardRuleOpened", true, "opened", Progress::old_file, Temp::begun, false},
                      PlacedKill{"CardRuleWriting", true, "writing", Progress::old_file, Temp::begun, false},
                      PlacedKill{"CardRuleClosed", true, "closed", Progress::old_file, Temp::whole, false},
                      PlacedKill{"CardRuleRemoved", true, "removed", Progress::none, Temp::whole, true},
                      PlacedKill{"CardRuleRenamed", true, "renamed", Progress::new_file, Temp::none, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that is no step is refused at start-up, saying which steps there are.
TEST_F(SolvingRun, AStopAtNoStepOfASaveIsRefused)
{
    const auto end = testing_support::run_process(command({"--headless", "--frames", "1"}, false),
                                                  {"TESSERAVOLTIX_STOP_SAVE_AT=halfway"});
    EXPECT_NE(end.exit_status, 0);
    EXPECT_NE(end.err.find("\"halfway\""), std::string::npos) << end.err;
    EXPECT_NE(end.err.find("opened, writing, closed, removed, renamed"), std::string::npos) << end.err;
}

// ---- Timed kills ----

struct TimedKill {
    const char* name;
    bool card;
    std::uint64_t random_seed;
};

void PrintTo(const TimedKill& kill, std::ostream* out) { *out << kill.name; }

class KilledAtRandom : public SolvingRun, public ::testing::WithParamInterface<TimedKill> {};

TEST_P(KilledAtRandom, ARestartAfterEveryKillFindsTheOldOrTheNewProgressAndNoTemporaryFile)
{
    const TimedKill& kill = GetParam();
    const std::vector<std::string> stop_at_first_step{"TESSERAVOLTIX_STOP_SAVE_AT=opened"};
    // How long the rest of a save takes here once it goes on from its first step (the shortest
    // of three saves: a busy moment only makes one longer), to spread the kills over it.
    auto rest_of_save = std::chrono::microseconds::max();
    for (int save = 0; save < 3; ++save) {
        const auto child = start_solving(kill.card, std::nullopt, stop_at_first_step);
        ASSERT_TRUE(child->wait_stopped(1min)) << "the run ended before its save began: " << child->wait().err;
        FolderWatch watch(card_.path());
        const auto went_on = Clock::now();
        child->kill(SIGCONT);
        ASSERT_TRUE(watch.wait_for_move(save_name, testing_support::patience(1min))) << "the save never ended";
        rest_of_save =
            std::min(rest_of_save, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - went_on));
        ASSERT_EQ(testing_support::read_bytes(save_file()), script_.progress_after);
    }

    std::mt19937_64 random(kill.random_seed);
    int new_seen = 0;
    for (int run = 0; run < timed_kills && !HasFailure(); ++run) {
        const auto child = start_solving(kill.card, std::nullopt, stop_at_first_step);
        ASSERT_TRUE(child->wait_stopped(1min))
            << "run " << run << " ended before its save began: " << child->wait().err;
        const auto delay =
            std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, 2 * rest_of_save.count())(random));
        child->kill(SIGCONT);
        std::this_thread::sleep_for(delay);
        child->kill(SIGKILL);
        const auto end = child->wait();
        ASSERT_EQ(end.signal, SIGKILL) << "run " << run << " ended by itself: " << end.err;
        new_seen += restart_finds_old_or_new(
            kill.card, "in run " + std::to_string(run) + ", " + std::to_string(delay.count()) + " us into the save");
    }
    // Where each kill fell depends on this machine's speed: the placed kills cover every step.
    std::printf("%s: %d kills left the old progress, %d the new; the save took %lld us after its first step\n",
                kill.name, timed_kills - new_seen, new_seen, static_cast<long long>(rest_of_save.count()));

    // A run after all that saves as usual.
    const auto end = start_solving(kill.card, script_.solving_frame + 2)->wait();
    EXPECT_EQ(end.exit_status, 0) << end.err;
    EXPECT_EQ(testing_support::read_bytes(save_file()), script_.progress_after);
}

INSTANTIATE_TEST_SUITE_P(Rules, KilledAtRandom,
                         ::testing::Values(TimedKill{"ReplacingRename", false, 20240611},
                                           TimedKill{"CardRule", true, 1611}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
