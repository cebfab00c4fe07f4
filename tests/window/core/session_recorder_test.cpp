// The recording: one frame per pass with the game's sample, the seed, written as a script.
#include <gtest/gtest.h>

#include "3ds.h"
#include "host/host_error.hpp"
#include "host/input_script.hpp"
#include "scratch_folder.hpp"
#include "window/core/session_recorder.hpp"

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

TEST(SessionRecorder, AFileThatCannotBeWrittenIsAnErrorAtOnce)
{
    ScratchFolder scratch;
    EXPECT_THROW(platform::SessionRecorder(scratch.path() / "no-such-folder" / "session.txt", 1), platform::HostError);
}

// The file keeps what it held until the recording is written whole, in one rename.
TEST(SessionRecorder, TheScriptGoesThroughATempFileBesideTheTarget)
{
    ScratchFolder scratch;
    const auto file = scratch.path() / "session.txt";
    scratch.write("session.txt", "earlier session\n");
    {
        platform::SessionRecorder recorder(file, 7);
        EXPECT_TRUE(std::filesystem::is_regular_file(platform::recording_temp_file(file)));
        recorder.start_pass();
        EXPECT_EQ(scratch.read("session.txt"), "earlier session\n");
        recorder.save();
        EXPECT_THROW(recorder.save(), platform::HostError) << "saved once";
    }
    EXPECT_EQ(platform::read_input_script(file).frames.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(platform::recording_temp_file(file)));
    {
        platform::SessionRecorder unsaved(file, 7);
    }
    EXPECT_FALSE(std::filesystem::exists(platform::recording_temp_file(file))) << "a recorder not saved leaves nothing";
}

}  // namespace
