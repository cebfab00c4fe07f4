// The handheld in a browser page: the canvas shows both screens, the page's keys and pointer are
// the buttons and the stylus, the browser's animation frames pace the passes to 60 a second, and a
// hidden page sleeps like the handheld in its HOME menu. The page never ends the run: the game
// does (SELECT). After every pass in which the game wrote to the SD folder, the folder is copied to
// the browser's storage before the next pass starts. A save that fails, in the SD folder or on its
// way to the browser's storage, is shown over the screens for a moment.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/save_notices.hpp"
#include "system/file_failure.hpp"
#include "system/host.hpp"
#include "web/page_frame.hpp"
#include "web/page_input.hpp"
#include "web/pass_pacer.hpp"

namespace platform {

struct WebSettings {
    bool storage_kept = false;  // the SD folder is backed by the browser's storage
};

class WebHost final : public Host {
public:
    explicit WebHost(WebSettings settings);

    // Called at each of the browser's animation frames (time in milliseconds): whether a pass of
    // the game starts now. None while the page is hidden or holds the game (the quit question, the
    // help: a pause, after which nothing is held) or the SD folder is being written back;
    // a frame that finds the folder changed since the last copy starts the write-back instead.
    bool pass_due(double now_ms);

    // The page decides in pass_due, so every pass asked for runs.
    bool keep_running() override { return true; }
    InputSample sample_input() override;
    void present(const Canvas& top, const Canvas& bottom) override;

    // After the game: the progress is kept once more.
    void finish() override { keep_progress(); }

private:
    // Starts copying the SD folder to the browser's storage when the game's file calls changed it
    // since the last copy (system/sdmc_changes.hpp); true when it did.
    bool keep_progress();
    // A write-back that failed, said once: a note under the canvas, a notice over the screens.
    void report_storage_failure();
    // Progress could not be saved for `reason`: a notice over the screens, unless shown lately.
    void save_failed(const std::string& reason);

    WebSettings settings_;
    PassPacer pacer_;
    PageInput input_;
    PageFrame frame_;
    std::array<PageEvent, 256> events_{};
    std::uint64_t changes_kept_;  // the SD folder's count of changes at the last copy
    bool storage_failed_ = false;
    // What the page said at a frame and is kept until a frame gets as far as using it.
    bool held_before_ = false;
    bool persist_failed_ = false;
    bool events_queued_ = true;  // the first sample asks the page
    SaveNotices save_notices_;
    FileFailureListener file_failures_;  // after what it uses, so that it goes first
};

}  // namespace platform
