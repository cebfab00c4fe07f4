// Runs of equal frames, appended to and looked up by frame number.
#include "host/script_frames.hpp"

#include <algorithm>

#include "3ds.h"

namespace platform {
namespace {

// Frames are stored only in this form, so frames that differ just in an ignored touch point share
// one run, and operator== can compare stored frames directly.
InputSample without_stray_touch(InputSample frame)
{
    if (!(frame.keys & KEY_TOUCH)) frame.touch_x = frame.touch_y = 0;
    return frame;
}

}  // namespace

bool same_frame(const InputSample& a, const InputSample& b) { return without_stray_touch(a) == without_stray_touch(b); }

ScriptFrames::ScriptFrames(const std::vector<InputSample>& frames)
{
    for (const auto& frame : frames) append(frame);
}

// Keeps size_ and ends_ in step with the runs: appending A three times and then B twice gives
// ends_ {3, 5} and size_ 5.
void ScriptFrames::append(const InputSample& frame, std::uint64_t count)
{
    if (count == 0) return;
    size_ += count;
    if (!runs_.empty() && same_frame(runs_.back().frame, frame)) {
        runs_.back().count += count;
        ends_.back() = size_;
        return;
    }
    runs_.push_back({without_stray_touch(frame), count});
    ends_.push_back(size_);
}

// Takes one frame off the last run, dropping a run that becomes empty, then goes through append so
// that the new frame can join the run now at the end.
void ScriptFrames::replace_last(const InputSample& frame)
{
    if (runs_.empty()) return;
    --size_;
    if (--runs_.back().count == 0) {
        runs_.pop_back();
        ends_.pop_back();
    } else {
        ends_.back() = size_;
    }
    append(frame);
}

InputSample ScriptFrames::operator[](std::uint64_t index) const
{
    // The first end greater than the index belongs to the run holding it: with ends_ {3, 5}, index
    // 2 finds 3 (run 0) and index 3 finds 5 (run 1).
    const auto run = std::upper_bound(ends_.begin(), ends_.end(), index);
    return runs_[static_cast<std::size_t>(run - ends_.begin())].frame;
}

bool operator==(const ScriptFrames& a, const ScriptFrames& b)
{
    // Neighbouring runs always differ, because append merges equal ones, so equal scripts have
    // equal runs however they were built.
    return std::equal(a.runs_.begin(), a.runs_.end(), b.runs_.begin(), b.runs_.end(),
                      [](const ScriptRun& x, const ScriptRun& y) { return x.count == y.count && x.frame == y.frame; });
}

}  // namespace platform
