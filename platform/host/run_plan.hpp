// How long a run lasts and what it plays: a frame limit, an input script, both or neither.
#pragma once

#include <cstdint>
#include <optional>

#include "host/script_frames.hpp"
#include "system/host.hpp"

namespace platform {

class RunPlan {
public:
    RunPlan(std::optional<std::uint64_t> frame_limit, std::optional<ScriptFrames> script);

    // Starts the next pass (the first is 1); false once the limit or the script is used up.
    bool start_next_pass();
    // The pass running now; 0 before the first.
    std::uint64_t pass() const { return pass_; }
    bool scripted() const { return script_.has_value(); }
    // The script's frame for this pass (nothing held without a script or outside it).
    InputSample scripted_input() const;

private:
    std::optional<std::uint64_t> passes_allowed() const;

    std::optional<std::uint64_t> frame_limit_;
    std::optional<ScriptFrames> script_;
    std::uint64_t pass_ = 0;
};

}  // namespace platform
