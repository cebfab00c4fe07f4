// The frames of an input script as runs of equal frames: a line `N* ...` is one run, so a script
// takes memory for its lines, not for the frames they stand for.
#pragma once

#include <cstdint>
#include <vector>

#include "system/host.hpp"

namespace platform {

struct ScriptRun {
    InputSample frame;    // touch point 0, 0 without KEY_TOUCH
    std::uint64_t count;  // frames in a row, at least 1
};

class ScriptFrames {
public:
    ScriptFrames() = default;
    // One frame per sample, as the tests write them.
    ScriptFrames(const std::vector<InputSample>& frames);  // NOLINT(google-explicit-constructor)

    // Adds `count` frames (none for 0); an equal frame at the end lengthens its run.
    void append(const InputSample& frame, std::uint64_t count = 1);
    // The last frame becomes `frame` (nothing happens while there is none).
    void replace_last(const InputSample& frame);

    std::uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The frame at `index` (below size()), found among the runs by halving.
    InputSample operator[](std::uint64_t index) const;
    const std::vector<ScriptRun>& runs() const { return runs_; }

    friend bool operator==(const ScriptFrames& a, const ScriptFrames& b);

private:
    std::vector<ScriptRun> runs_;
    std::vector<std::uint64_t> ends_;  // frames up to the end of each run
    std::uint64_t size_ = 0;
};

// Equal as the game sees them: the touch point counts only while KEY_TOUCH is held.
bool same_frame(const InputSample& a, const InputSample& b);

}  // namespace platform
