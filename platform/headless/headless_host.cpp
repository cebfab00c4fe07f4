// The headless host: passes counted against the limit and the script, frames composed and dumped.
#include "headless/headless_host.hpp"

namespace platform {

HeadlessHost::HeadlessHost(HeadlessSettings settings)
    : plan_(settings.frame_limit, std::move(settings.script_frames)), draw_frames_(settings.draw_frames)
{
    // Without a dump folder dump_ stays empty, and failure() then has nothing to report.
    if (settings.dump_folder) dump_.emplace(std::move(*settings.dump_folder), std::move(settings.dump_frames));
}

bool HeadlessHost::keep_running()
{
    // Tested before the plan moves on, so a failed dump ends the run without another pass being
    // started.
    if (failure()) return false;
    return plan_.start_next_pass();
}

std::optional<std::string> HeadlessHost::failure() const
{
    if (!dump_) return std::nullopt;
    return dump_->failure();
}

InputSample HeadlessHost::sample_input() { return plan_.scripted_input(); }

void HeadlessHost::present(const Canvas& top, const Canvas& bottom)
{
    // With drawing off the canvas is not composed anew, yet the pass is still counted and the
    // observer and dump still receive the canvas.
    if (draw_frames_) handheld_.compose(top, bottom);
    ++frames_presented_;
    if (observer_) observer_(plan_.pass(), handheld_.canvas());
    if (dump_) dump_->write(plan_.pass(), handheld_.canvas());
}

}  // namespace platform
