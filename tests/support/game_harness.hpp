// Runs the game's own functions frame by frame in a test: fresh state, a private SD folder, input
// fed one sample per frame, and the two screens readable after each frame.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "scratch_folder.hpp"
#include "system/host.hpp"

namespace testing_support {

// A host that hands out queued samples, one per hidScanInput, and keeps running until told not to.
class QueueHost final : public platform::Host {
public:
    bool keep_running() override;
    platform::InputSample sample_input() override;
    void present(const platform::Canvas&, const platform::Canvas&) override { ++presented_; }

    void push(platform::InputSample sample) { queue_.push_back(sample); }
    // keep_running() answers true this many more times (unlimited by default), then false.
    void stop_after(int passes) { passes_left_ = passes; }
    int presented() const { return presented_; }

private:
    std::deque<platform::InputSample> queue_;
    int passes_left_ = -1;
    int presented_ = 0;
};

// A stylus sample, optionally with keys held beside it.
platform::InputSample touch(int x, int y, std::uint32_t keys = 0);
// Keys held, no stylus.
platform::InputSample keys(std::uint32_t held);

// A test case's name for held keys: "L", "LR", "StartSelect"; "NoKey" for none.
std::string keys_name(std::uint32_t held);
// The same for a sample, "Touch" added while the stylus is down: "ATouch", "Touch".
std::string sample_name(const platform::InputSample& sample);

// One game run in a test. The constructor sets the game's globals back to their start values
// (platform::reset_game_globals) and resets the kits and gives the game an
// empty SD folder of its own (removed by the destructor); start() runs the game's start-up.
class GameHarness {
public:
    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    const std::filesystem::path& sdmc() const { return sdmc_.path(); }
    std::filesystem::path save_file() const { return sdmc_ / "TESSERAVOLTIX_2DS.sav"; }

    // The start-up of the game's main, in its order, with the clock reading `seed`.
    void start(std::uint32_t seed = 1);

    // One pass of the frame loop with this input: the input step, then (unless SELECT was newly
    // pressed) both screens and the swap. Returns false when SELECT ended the loop.
    bool frame(platform::InputSample input = {});
    // The same input for several frames.
    void frames(int count, platform::InputSample input = {});

    // The game's shutdown, in its order (also done by the destructor when start() ran).
    void shut_down();
    // The game stopped (as by a power cut: nothing more happens) and started again on the same
    // SD folder: the state back to zero, the SD folder set anew, start().
    void restart(std::uint32_t seed = 1);

    // The screens as the last drawn frame left them.
    const platform::Canvas& top() const;
    const platform::Canvas& bottom() const;

    QueueHost& host() { return host_; }

private:
    ScratchFolder sdmc_;
    QueueHost host_;
    bool started_ = false;
};

// Bytes of a file (empty when it is missing).
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// The temporary files of the progress file in `folder` (each run names its own, and a kill may
// leave one behind), whatever they are.
std::vector<std::filesystem::path> progress_temp_files(const std::filesystem::path& folder);

// The 162 bytes of the progress file a first run writes.
std::vector<std::uint8_t> first_run_save_bytes();

// Drags and releases that restore the board column by column (selection-sort style), as stylus
// samples: touch-down on a column, hold it over the target column, release. Computed from the
// boards as they are now; leaves the puzzle solved when played from this state.
std::vector<platform::InputSample> solving_moves();

}  // namespace testing_support
