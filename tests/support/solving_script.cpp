// Working out the solving script in process: the same start-up, seed and frames as the program.
#include "solving_script.hpp"

#include <stdexcept>
#include <string>

#include "3ds.h"
#include "game_harness.hpp"
#include "host/input_script.hpp"
#include "variables.h"

namespace testing_support {

SolvingScript solving_script(std::uint64_t seed, const Bytes& progress_before, int idle_before, int idle_after)
{
    testing_support::GameHarness game;
    if (!progress_before.empty()) testing_support::write_bytes(game.save_file(), progress_before);
    game.start(static_cast<std::uint32_t>(seed));

    platform::InputScript script;
    script.seed = seed;
    auto play = [&](platform::InputSample sample) {
        script.frames.push_back(sample);
        game.frame(sample);
    };
    for (int n = 0; n < idle_before; ++n) play({});
    play(testing_support::keys(KEY_A));
    for (const auto& sample : testing_support::solving_moves()) play(sample);
    if (!victory) throw std::logic_error("the solving moves did not solve the picture");
    SolvingScript result;
    result.solving_frame = script.frames.size();
    script.frames.insert(script.frames.end(), idle_after, {});  // nothing changes in them: not played here

    result.text = platform::write_input_script(script);
    result.frame_count = script.frames.size();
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
