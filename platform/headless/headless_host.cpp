// The headless host: passes counted against the limit and the script, frames composed and dumped.
#include "headless/headless_host.hpp"

namespace platform {

HeadlessHost::HeadlessHost(HeadlessSettings settings)
    : plan_(settings.frame_limit, std::move(settings.script_frames)), draw_frames_(settings.draw_frames)
{
    if (settings.dump_folder) dump_.emplace(std::move(*settings.dump_folder), std::move(settings.dump_frames));
    if (settings.digests_file) digests_.emplace(*settings.digests_file);
}

// At the run's end the last present is composed: the game then lets go of its screens, and the
// picture stays readable after it.
bool HeadlessHost::keep_running()
{
    if (!failure() && plan_.start_next_pass()) return true;
    last_frame();
    if (digests_) digests_->finish();
    return false;
}

std::optional<std::string> HeadlessHost::failure() const
{
    if (dump_ && dump_->failure()) return dump_->failure();
    if (digests_ && digests_->failure()) return digests_->failure();
    return std::nullopt;
}

InputSample HeadlessHost::sample_input() { return plan_.scripted_input(); }

void HeadlessHost::present(const Canvas& top, const Canvas& bottom)
{
    ++frames_presented_;
    if (draw_frames_) {
        unread_top_ = &top;
        unread_bottom_ = &bottom;
    }
    if (digests_) {
        // Every frame is composed, comparing, so that a screen that did not change is not digested again.
        const auto changed = handheld_.compose_changes(top, bottom);
        unread_top_ = unread_bottom_ = nullptr;
        digests_->write(plan_.pass(), handheld_.canvas(), changed);
    }
    if (observer_) observer_(plan_.pass(), last_frame());
    if (dump_ && dump_->writes(plan_.pass())) dump_->write(plan_.pass(), last_frame());
}

// Each screen image is its fill colour outside its drawn tiles, so composing only the presents
// that are read still copies just the tiles drawn in the new image or in the one shown before.
const Canvas& HeadlessHost::last_frame() const
{
    if (unread_top_ != nullptr) {
        handheld_.compose(*unread_top_, *unread_bottom_);
        unread_top_ = unread_bottom_ = nullptr;
    }
    return handheld_.canvas();
}

}  // namespace platform
