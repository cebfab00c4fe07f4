// The handheld without a window: plays an input script as fast as it can and can write frames as PNGs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/frame_digests.hpp"
#include "host/frame_dump.hpp"
#include "host/frame_list.hpp"
#include "host/handheld_canvas.hpp"
#include "host/host_error.hpp"
#include "host/run_plan.hpp"
#include "system/host.hpp"

namespace platform {

struct HeadlessSettings {
    std::optional<std::uint64_t> frame_limit{};          // passes to run at most
    std::optional<ScriptFrames> script_frames{};         // one per pass; the run ends after the last
    std::optional<std::filesystem::path> dump_folder{};  // write frame-NNNNNN.png files here
    FrameList dump_frames{};                             // which passes to write (default all)
    bool draw_frames = true;  // false (--no-draw): presents are counted, the handheld canvas stays black
    std::optional<std::filesystem::path> digests_file{};  // --digests: each frame's screen digests
};

class HeadlessHost final : public Host {
public:
    // Sees the frames as they are presented: the pass number and the 400 x 480 handheld canvas.
    using FrameObserver = std::function<void(std::uint64_t pass, const Canvas& handheld)>;

    // Creates the dump folder when missing; throws HostError when it cannot.
    explicit HeadlessHost(HeadlessSettings settings);

    bool keep_running() override;
    InputSample sample_input() override;
    void present(const Canvas& top, const Canvas& bottom) override;

    std::uint64_t pass() const { return plan_.pass(); }
    std::uint64_t frames_presented() const { return frames_presented_; }
    // The handheld canvas of the last present (black before the first), composed when it is first
    // read after that present, or when keep_running ends the run: a run that no one watches
    // copies one picture. The images handed to present must stay as they were until then (the
    // renderer's stored images do until the next frame is stored or sf2d_fini).
    const Canvas& last_frame() const;
    void set_frame_observer(FrameObserver observer) { observer_ = std::move(observer); }
    // Why the run stopped early: a frame that could not be written. The run ends at the next pass.
    std::optional<std::string> failure() const override;

private:
    // The handheld canvas with the last present's images on it (last_frame's canvas).
    const HandheldCanvas& composed() const;

    RunPlan plan_;
    std::optional<FrameDump> dump_;
    std::optional<FrameDigests> digests_;
    bool draw_frames_;
    mutable HandheldCanvas handheld_;
    // The images of the last present while they are not yet on the handheld canvas.
    mutable const Canvas* unread_top_ = nullptr;
    mutable const Canvas* unread_bottom_ = nullptr;
    FrameObserver observer_;
    std::uint64_t frames_presented_ = 0;
};

}  // namespace platform
