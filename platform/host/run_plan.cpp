// Counting passes against the frame limit and the script's length.
#include "host/run_plan.hpp"

#include <algorithm>

namespace platform {

// Counts passes from 1, stops at the shorter of limit and script, and hands out the script frame
// for the current pass.
RunPlan::RunPlan(std::optional<std::uint64_t> frame_limit, std::optional<ScriptFrames> script)
    : frame_limit_(frame_limit), script_(std::move(script))
{
}

std::optional<std::uint64_t> RunPlan::passes_allowed() const
{
    if (!script_) return frame_limit_;
    const std::uint64_t script_passes = script_->size();
    // A limit of 100 with a script of 40 frames allows 40 passes.
    return frame_limit_ ? std::min(*frame_limit_, script_passes) : script_passes;
}

bool RunPlan::start_next_pass()
{
    const auto allowed = passes_allowed();
    // Refused passes are not counted, so pass() stays at the last one.
    if (allowed && pass_ >= *allowed) return false;
    ++pass_;
    return true;
}

InputSample RunPlan::scripted_input() const
{
    if (!script_ || pass_ == 0 || pass_ > script_->size()) return {};
    return (*script_)[pass_ - 1];
}

}  // namespace platform
