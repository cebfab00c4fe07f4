// The web host's passes: which animation frames start one, the queued input, the frame shown, and
// keeping the progress between passes.
#include "web/web_host.hpp"

#include <emscripten.h>

#include <cstdint>
#include <span>
#include <utility>

#include "system/sdmc_changes.hpp"
#include "web/page_bridge.hpp"

namespace platform {

// What the SD folder holds now counts as kept.
WebHost::WebHost(WebSettings settings)
    : settings_(std::move(settings)), changes_kept_(sdmc_changes()),
      file_failures_([this](const FileFailure& failure) { save_failed(failure.reason); })
{
}

// A pass's time runs from here, the checks before it included.
bool WebHost::pass_due(double now_ms)
{
    const page::PassState page_state = page::pass_begins();
    held_before_ = held_before_ || page_state.held_before;
    persist_failed_ = persist_failed_ || page_state.persist_failed;
    events_queued_ = page_state.events_queued;
    if (page_state.held) return false;
    report_storage_failure();
    if (page_state.persisting || keep_progress()) return false;
    if (held_before_) {
        held_before_ = false;
        pacer_.restart();
        input_.release_all();
    }
    return pacer_.pass_due(now_ms);
}

// The page's queue is asked only when the frame began with events in it: the page's handlers run
// between frames, never during a pass.
InputSample WebHost::sample_input()
{
    while (events_queued_) {
        const std::size_t count = page::take_events(events_);
        input_.handle(std::span<const PageEvent>(events_.data(), count));
        events_queued_ = count == events_.size();
    }
    return input_.sample();
}

void WebHost::present(const Canvas& top, const Canvas& bottom)
{
    // An unchanged frame becomes a default area, and show_area is still called because it also
    // counts the pass.
    const auto area = frame_.compose(top, bottom).value_or(CanvasArea{});
    page::show_area(frame_.bytes(), PageFrame::width, area.x0, area.y0, area.x1, area.y1);
}

bool WebHost::keep_progress()
{
    if (!settings_.storage_kept || storage_failed_ || sdmc_changes() == changes_kept_) return false;
    changes_kept_ = sdmc_changes();
    page::start_persist();
    return true;
}

void WebHost::report_storage_failure()
{
    if (persist_failed_ && !storage_failed_) {
        storage_failed_ = true;
        page::show_note("Progress could not be stored in this browser: it is kept until the page is closed.");
        save_failed("the browser's storage failed");
    }
    persist_failed_ = false;
}

void WebHost::save_failed(const std::string& reason)
{
    const auto now = static_cast<std::uint64_t>(emscripten_get_now());
    if (auto text = save_notices_.notice_for(reason, now)) page::show_notice(*text);
}

}  // namespace platform
