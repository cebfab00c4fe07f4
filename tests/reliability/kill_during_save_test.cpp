// The program killed (SIGKILL) at random moments around the save that solving a picture makes:
// after every kill the progress file is exactly the old one or exactly the new one. Some kills
// come at a seeded random time from the start, the others a seeded random moment after the save
// begins to write its temporary file, as the folder's change notifications tell.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "child_process.hpp"
#include "game_harness.hpp"
#include "solving_script.hpp"
#include "scratch_folder.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::Bytes;
using testing_support::ChildProcess;

constexpr std::string_view save_name = "TESSERAVOLTIX_2DS.sav";
constexpr std::string_view temp_name = "TESSERAVOLTIX_2DS.sav.tmp";

// Change notifications for one folder: files opened or created in it and files moved into it.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CREATE | IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify is not available");
    }
    ~FolderWatch() { close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits (up to `patience`) for an event of `mask` on the file `name`; false when none came.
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
                if ((event->mask & mask) && event->len > 0 && name == event->name) return true;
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
    while (Clock::now() < until) {
    }
}

class KillDuringSave : public ::testing::Test {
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

    std::unique_ptr<ChildProcess> start(std::optional<std::size_t> frames = std::nullopt)
    {
        testing_support::write_bytes(card_ / std::string(save_name), old_progress_);
        std::vector<std::string> command{TESSERAVOLTIX_PROGRAM, "--headless", "--input", script_file_.string(),
                                         "--sdmc", card_.path().string()};
        if (frames) command.insert(command.end(), {"--frames", std::to_string(*frames)});
        return std::make_unique<ChildProcess>(command);
    }

    Bytes progress_on_card() const { return testing_support::read_bytes(card_ / std::string(save_name)); }

    static constexpr std::uint64_t seed = 31337;
    ScratchFolder card_, scratch_;
    std::filesystem::path script_file_ = scratch_ / "solve.txt";
    Bytes old_progress_ = testing_support::earlier_progress();
    testing_support::SolvingScript script_;
};

TEST_F(KillDuringSave, TheProgressFileIsAlwaysTheOldOrTheNewOne)
{
    // How long a run takes to finish its save here, to spread the timed kills around it.
    std::chrono::microseconds save_time{};
    {
        FolderWatch watch(card_.path());
        const auto child = start();
        const auto started = Clock::now();
        ASSERT_TRUE(watch.wait_for(IN_MOVED_TO, save_name, 60s)) << "the program never saved";
        save_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
        ASSERT_EQ(progress_on_card(), script_.progress_after);
    }

    std::mt19937_64 random(20240611);
    int old_seen = 0, new_seen = 0;
    for (int run = 0; run < 40; ++run) {
        FolderWatch watch(card_.path());
        const auto child = start();
        const bool timed = run % 2 == 0;
        std::string when;
        if (timed) {
            const auto delay = std::chrono::microseconds(
                std::uniform_int_distribution<std::int64_t>(0, 2 * save_time.count())(random));
            when = std::to_string(delay.count()) + " us after the start";
            std::this_thread::sleep_for(delay);
        } else {
            const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300)(random));
            when = std::to_string(delay.count()) + " us after the save began";
            ASSERT_TRUE(watch.wait_for(IN_OPEN | IN_CREATE, temp_name, 60s)) << "run " << run << ": no save began";
            spin_for(delay);
        }
        child->kill(SIGKILL);
        const auto end = child->wait();
        ASSERT_EQ(end.signal, SIGKILL) << "run " << run << " ended by itself: " << end.err;

        const Bytes on_card = progress_on_card();
        ASSERT_EQ(on_card.size(), 162u) << "run " << run << ", killed " << when;
        const bool is_old = on_card == old_progress_, is_new = on_card == script_.progress_after;
        ASSERT_TRUE(is_old || is_new) << "run " << run << ", killed " << when << ": the file is neither";
        old_seen += is_old;
        new_seen += is_new;
    }
    std::printf("kills: %d left the old progress, %d the new; a save took %lld us from the start\n", old_seen,
                new_seen, static_cast<long long>(save_time.count()));
    EXPECT_GT(old_seen, 0) << "no kill came before the save";
    EXPECT_GT(new_seen, 0) << "no kill came after the save";

    // A run after all that, with whatever temporary file the kills left, saves as usual.
    const auto end = start(script_.solving_frame + 2)->wait();
    EXPECT_EQ(end.exit_status, 0) << end.err;
    EXPECT_EQ(progress_on_card(), script_.progress_after);
}

}  // namespace
