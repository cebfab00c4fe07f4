// Working out the solving script in process: the same start-up, seed and frames as the program.
#include "solving_script.hpp"

#include <stdexcept>
#include <string>

#include "3ds.h"
#include "game_harness.hpp"
#include "host/input_script.hpp"
#include "variables.h"

namespace testing_support {

namespace {

// Plays samples in the harness and keeps them as the script's frames.
struct Recorder {
    testing_support::GameHarness& game;
    platform::InputScript script;

    void play(platform::InputSample sample)
    {
        script.frames.push_back(sample);
        game.frame(sample);
    }
    // A key pressed for one frame, then let go.
    void press(std::uint32_t key)
    {
        play(testing_support::keys(key));
        play({});
    }
    // From play: the drags that restore the board; the last release solves and saves.
    void solve()
    {
        for (const auto& sample : testing_support::solving_moves()) play(sample);
        if (!victory) throw std::logic_error("the solving moves did not solve the picture");
    }
};

}  // namespace

SolvingScript solving_script(std::uint64_t seed, const Bytes& progress_before, int idle_before, int idle_after)
{
    testing_support::GameHarness game;
    if (!progress_before.empty()) testing_support::write_bytes(game.save_file(), progress_before);
    game.start(static_cast<std::uint32_t>(seed));

    Recorder recorder{game, {}};
    auto& script = recorder.script;
    script.seed = seed;
    for (int n = 0; n < idle_before; ++n) recorder.play({});
    recorder.play(testing_support::keys(KEY_A));
    recorder.solve();
    SolvingScript result;
    result.solving_frame = script.frames.size();
    script.frames.insert(script.frames.end(), idle_after, {});  // nothing changes in them: not played here

    result.text = platform::write_input_script(script);
    result.frame_count = script.frames.size();
    result.progress_after = testing_support::read_bytes(game.save_file());
    return result;
}

SolvingScript solving_script_in_a_row(std::uint64_t seed, int count)
{
    testing_support::GameHarness game;
    game.start(static_cast<std::uint32_t>(seed));
    Recorder recorder{game, {}};
    recorder.script.seed = seed;
    for (int picture = 0; picture < count; ++picture) {
        if (picture == 9)
            recorder.press(KEY_R);  // page 2, its first cell
        else if (picture % 3 != 0)
            recorder.press(KEY_DRIGHT);
        else if (picture > 0) {  // the first cell of the next row
            recorder.press(KEY_DDOWN);
            recorder.press(KEY_DLEFT);
            recorder.press(KEY_DLEFT);
        }
        recorder.press(KEY_A);
        if (niveau_courant != picture || !game_mode) throw std::logic_error("the menu did not open the picture");
        recorder.solve();
        recorder.press(KEY_A);  // back to the menu
    }
    SolvingScript result;
    result.text = platform::write_input_script(recorder.script);
    result.frame_count = recorder.script.frames.size();
    result.solving_frame = result.frame_count;
    result.progress_after = testing_support::read_bytes(game.save_file());
    return result;
}

Bytes earlier_progress()
{
    Bytes bytes = testing_support::first_run_save_bytes();
    for (int picture = 9; picture <= 12; ++picture) bytes[2 * picture + 1] = 1;
    bytes[2 * 17] = 0;
    return bytes;
}

}  // namespace testing_support
