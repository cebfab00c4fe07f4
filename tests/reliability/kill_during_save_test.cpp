// The program killed (SIGKILL) at random moments around the save that solving a picture makes,
// under both rename rules (this computer's, where a rename replaces the file, and the handheld
// card's, where the old file is removed first): after every kill the program starts again on the
// same SD folder, and then the progress file is exactly the old one or exactly the new one, and no
// temporary file is left. Some kills come at a seeded random time from the start, the others a
// seeded random moment after the save begins to write its temporary file or, on the card, after
// it removed the old file, as the folder's change notifications tell.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "child_process.hpp"
#include "game_harness.hpp"
#include "scratch_folder.hpp"
#include "solving_script.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::Bytes;
using testing_support::ChildProcess;

constexpr std::string_view save_name = "TESSERAVOLTIX_2DS.sav";
constexpr std::string_view temp_prefix = "TESSERAVOLTIX_2DS.sav.tmp";  // each run adds its own ending
constexpr int kills_per_case = 250;                                    // two cases for each rule

// Change notifications for one folder: files opened, created or deleted in it and files moved in.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CREATE | IN_DELETE | IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify is not available");
    }
    ~FolderWatch() { close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits (up to `patience`) for an event of `mask` on a file whose name begins with `name`;
    // false when none came.
    bool wait_for(std::uint32_t mask, std::string_view name, std::chrono::milliseconds patience)
    {
        const auto give_up = Clock::now() + patience;
        alignas(inotify_event) char buffer[4096];
        while (Clock::now() < give_up) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const ssize_t length = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & mask) && event->len > 0 && std::string_view(event->name).starts_with(name))
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

void spin_for(std::chrono::microseconds wait)
{
    const auto until = Clock::now() + wait;
    while (Clock::now() < until) {}
}

enum class KillMoment { timed, during_save };

struct KillCase {
    const char* name;
    bool card;  // the card's rename rule (--sdmc-card)
    KillMoment moment;
    std::uint64_t random_seed;
};

void PrintTo(const KillCase& kill_case, std::ostream* out) { *out << kill_case.name; }

class KillDuringSave : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override
    {
        // 300 idle menu frames before the picture opens, then a long idle tail: the program is
        // always still running when it is killed.
        script_ = testing_support::solving_script(seed, old_progress_, 300, 200'000);
        std::ofstream(script_file_) << script_.text;
        ASSERT_EQ(script_.progress_after.size(), 162u);
        ASSERT_NE(script_.progress_after, old_progress_);
    }

    std::vector<std::string> command(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), TESSERAVOLTIX_PROGRAM);
        arguments.insert(arguments.end(), {"--sdmc", card_.path().string()});
        if (GetParam().card) arguments.push_back("--sdmc-card");
        return arguments;
    }

    // The old progress on the card, then the solving run.
    std::unique_ptr<ChildProcess> start_solving(std::optional<std::size_t> frames = std::nullopt)
    {
        testing_support::write_bytes(save_file(), old_progress_);
        std::vector<std::string> arguments{"--headless", "--input", script_file_.string()};
        if (frames) arguments.insert(arguments.end(), {"--frames", std::to_string(*frames)});
        return std::make_unique<ChildProcess>(command(arguments));
    }

    // The program started again on the card for one frame, as a player would after the kill.
    testing_support::ProcessEnd restart() const
    {
        return testing_support::run_process(command({"--headless", "--frames", "1"}));
    }

    std::filesystem::path save_file() const { return card_ / std::string(save_name); }

    static constexpr std::uint64_t seed = 31337;
    ScratchFolder card_, scratch_;
    std::filesystem::path script_file_ = scratch_ / "solve.txt";
    Bytes old_progress_ = testing_support::earlier_progress();
    testing_support::SolvingScript script_;
};

TEST_P(KillDuringSave, ARestartAfterEveryKillFindsTheOldOrTheNewProgressAndNoTemporaryFile)
{
    const KillCase& kill_case = GetParam();
    // How long a run takes to finish its save here, to spread the timed kills around it.
    std::chrono::microseconds save_time{};
    {
        FolderWatch watch(card_.path());
        const auto child = start_solving();
        const auto started = Clock::now();
        ASSERT_TRUE(watch.wait_for(IN_MOVED_TO, save_name, 60s)) << "the program never saved";
        save_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
        ASSERT_EQ(testing_support::read_bytes(save_file()), script_.progress_after);
    }

    std::mt19937_64 random(kill_case.random_seed);
    int old_seen = 0, new_seen = 0, taken_from_temp = 0;
    for (int run = 0; run < kills_per_case; ++run) {
        FolderWatch watch(card_.path());
        const auto child = start_solving();
        std::string when;
        if (kill_case.moment == KillMoment::timed) {
            const auto delay = std::chrono::microseconds(
                std::uniform_int_distribution<std::int64_t>(0, 2 * save_time.count())(random));
            when = std::to_string(delay.count()) + " us after the start";
            std::this_thread::sleep_for(delay);
        } else if (kill_case.card && run % 2 == 1) {
            const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 50)(random));
            when = std::to_string(delay.count()) + " us after the old file was removed";
            ASSERT_TRUE(watch.wait_for(IN_DELETE, save_name, 60s)) << "run " << run << ": the old file stayed";
            spin_for(delay);
        } else {
            const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300)(random));
            when = std::to_string(delay.count()) + " us after the save began";
            ASSERT_TRUE(watch.wait_for(IN_OPEN | IN_CREATE, temp_prefix, 60s)) << "run " << run << ": no save began";
            spin_for(delay);
        }
        child->kill(SIGKILL);
        const auto end = child->wait();
        ASSERT_EQ(end.signal, SIGKILL) << "run " << run << " ended by itself: " << end.err;
        taken_from_temp += !std::filesystem::exists(save_file());

        const auto after = restart();
        ASSERT_EQ(after.exit_status, 0) << "run " << run << ", killed " << when << ": " << after.err;
        const Bytes on_card = testing_support::read_bytes(save_file());
        const bool is_old = on_card == old_progress_, is_new = on_card == script_.progress_after;
        ASSERT_TRUE(is_old || is_new) << "run " << run << ", killed " << when << ": the file is neither ("
                                      << on_card.size() << " bytes)";
        ASSERT_TRUE(testing_support::progress_temp_files(card_.path()).empty())
            << "run " << run << ", killed " << when << ": a temporary file is left";
        old_seen += is_old;
        new_seen += is_new;
    }
    std::printf(
        "%s: %d kills left the old progress, %d the new (%d of them only in the temporary file, taken back "
        "at the restart); a save took %lld us from the start\n",
        kill_case.name, old_seen, new_seen, taken_from_temp, static_cast<long long>(save_time.count()));
    EXPECT_GT(old_seen, 0) << "no kill came before the save";
    EXPECT_GT(new_seen, 0) << "no kill came after the save";
    if (kill_case.card && kill_case.moment == KillMoment::during_save) {
        EXPECT_GT(taken_from_temp, 0) << "no kill came between the removal of the old file and the rename";
    }

    // A run after all that saves as usual.
    const auto end = start_solving(script_.solving_frame + 2)->wait();
    EXPECT_EQ(end.exit_status, 0) << end.err;
    EXPECT_EQ(testing_support::read_bytes(save_file()), script_.progress_after);
}

INSTANTIATE_TEST_SUITE_P(Rules, KillDuringSave,
                         ::testing::Values(KillCase{"ReplacingRenameTimed", false, KillMoment::timed, 20240611},
                                           KillCase{"ReplacingRenameDuringTheSave", false, KillMoment::during_save, 7},
                                           KillCase{"CardRuleTimed", true, KillMoment::timed, 1611},
                                           KillCase{"CardRuleDuringTheSave", true, KillMoment::during_save, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
