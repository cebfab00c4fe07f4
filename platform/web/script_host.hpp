// The page's test mode (?test-script, test_script.hpp): the handheld played from an input script
// as fast as it goes, writing the digests of every frame's two screens as --digests does on the
// desktop (host/frame_digests.hpp), so that the browser tests compare the page's frames with the
// corpus's (tests/corpus). It reads no page input and shows nothing itself; its last frame is
// kept as the page's canvas takes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/frame_digests.hpp"
#include "host/run_plan.hpp"
#include "host/script_frames.hpp"
#include "system/host.hpp"
#include "web/page_frame.hpp"

namespace platform {

class ScriptHost final : public Host {
public:
    // Creates or empties `digests_file`; throws HostError when it cannot.
    ScriptHost(ScriptFrames frames, std::optional<std::uint64_t> frame_limit,
               const std::filesystem::path& digests_file);

    // One pass a script frame; the run ends after the last, or after `frame_limit` passes.
    bool keep_running() override { return !digests_.failure() && plan_.start_next_pass(); }
    InputSample sample_input() override { return plan_.scripted_input(); }
    void present(const Canvas& top, const Canvas& bottom) override;
    // Writes out the digests still buffered.
    void finish() override { digests_.finish(); }
    std::optional<std::string> failure() const override { return digests_.failure(); }

    // The last frame presented (black before the first).
    const PageFrame& last_frame() const { return frame_; }

private:
    RunPlan plan_;
    PageFrame frame_;
    FrameDigests digests_;
};

}  // namespace platform
