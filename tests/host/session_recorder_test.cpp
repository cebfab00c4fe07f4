// The recording: one frame per pass with the game's sample, the seed, written as a script.
#include <gtest/gtest.h>

#include "3ds.h"
#include "host/host_error.hpp"
#include "host/input_script.hpp"
#include "window/session_recorder.hpp"
#include "scratch_folder.hpp"

namespace {

using platform::InputSample;

TEST(SessionRecorder, EachPassIsTheFrameTheGameSampledInIt)
{
    ScratchFolder scratch;
    platform::SessionRecorder recorder(scratch.path() / "session.txt", 3845678901234);
    recorder.sampled({KEY_A, 0, 0});  // before the first pass: nothing to replay it in
    recorder.start_pass();
    recorder.sampled({KEY_A, 0, 0});
    recorder.start_pass();  // the game did not sample: nothing held
    recorder.start_pass();
    recorder.sampled({KEY_B, 0, 0});
    recorder.sampled({KEY_TOUCH | KEY_L, 310, 5});  // sampled twice: a replay gives the last
    recorder.start_pass();
    recorder.sampled({KEY_X, 7, 8});  // no touch: its point is no part of the frame
    recorder.save();

    const auto script = platform::read_input_script(scratch.path() / "session.txt");
    EXPECT_EQ(script.seed, 3845678901234u);
    const std::vector<InputSample> frames{{KEY_A, 0, 0}, {}, {KEY_TOUCH | KEY_L, 310, 5}, {KEY_X, 0, 0}};
    EXPECT_EQ(script.frames, frames);
}

TEST(SessionRecorder, AFileThatCannotBeWrittenIsAnError)
{
    ScratchFolder scratch;
    platform::SessionRecorder recorder(scratch.path() / "no-such-folder" / "session.txt", 1);
    recorder.start_pass();
    EXPECT_THROW(recorder.save(), platform::HostError);
}

}  // namespace
