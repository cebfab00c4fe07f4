// The web host's passes: keep the progress, wait for the pass's animation frame, read the queued
// input, show the frame.
#include "web/web_host.hpp"

#include <span>
#include <utility>

#include "web/page_bridge.hpp"

namespace platform {

WebHost::WebHost(WebSettings settings) : settings_(std::move(settings)), sd_watch_(settings_.sd_folder) {}

bool WebHost::keep_running()
{
    keep_progress();
    wait_for_pass();
    return true;
}

void WebHost::wait_for_pass()
{
    for (;;) {
        const double now = page::next_animation_frame();
        if (page::was_hidden()) {
            pacer_.restart();
            input_.release_all();
        }
        if (pacer_.pass_due(now)) return;
    }
}

InputSample WebHost::sample_input()
{
    for (;;) {
        const std::size_t count = page::take_events(events_);
        input_.handle(std::span<const PageEvent>(events_.data(), count));
        if (count < events_.size()) break;
    }
    return input_.sample();
}

void WebHost::present(const Canvas& top, const Canvas& bottom)
{
    frame_.compose(top, bottom);
    page::show_frame(frame_.bytes(), PageFrame::width, PageFrame::height);
}

void WebHost::keep_progress()
{
    if (!settings_.storage_kept || storage_failed_ || !sd_watch_.changed()) return;
    if (!page::persist_storage()) {
        storage_failed_ = true;
        page::show_note("Progress could not be stored in this browser: it is kept until the page is closed.");
    }
}

}  // namespace platform
