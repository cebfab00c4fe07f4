// The headless host: passes counted against the limit and the script, frames composed and dumped.
#include "headless/headless_host.hpp"

#include <cstdlib>

#include "system/save_stop.hpp"

namespace platform {
namespace {

// TESSERAVOLTIX_STOP_SAVE_AT=STEP: the kill test's stop inside a save (system/save_stop.hpp).
// Only the headless host reads it: a player's window or page never stops itself.
void stop_save_as_asked()
{
    const char* name = std::getenv("TESSERAVOLTIX_STOP_SAVE_AT");
    if (name == nullptr || name[0] == '\0') return;
    const auto step = save_step_named(name);
    if (!step) {
        throw HostError(std::string("TESSERAVOLTIX_STOP_SAVE_AT names no step of a save: \"") + name +
                        "\" (the steps: " + save_step_names() + ")");
    }
    stop_save_at(step);
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessSettings settings)
    : plan_(settings.frame_limit, std::move(settings.script_frames)), draw_frames_(settings.draw_frames)
{
    if (settings.dump_folder) dump_.emplace(std::move(*settings.dump_folder), std::move(settings.dump_frames));
    if (settings.digests_file) digests_.emplace(*settings.digests_file);
    stop_save_as_asked();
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
    if (dump_ && dump_->writes(plan_.pass())) dump_->write(plan_.pass(), composed());
}

// Each screen image is its fill colour outside its drawn tiles, so composing only the presents
// that are read still copies just the tiles drawn in the new image or in the one shown before.
// Comparing as it copies, the compose moves the canvas's revision only when a pixel changed: a
// dumped frame as the one before is not encoded again.
const HandheldCanvas& HeadlessHost::composed() const
{
    if (unread_top_ != nullptr) {
        handheld_.compose_changes(*unread_top_, *unread_bottom_);
        unread_top_ = unread_bottom_ = nullptr;
    }
    return handheld_;
}

const Canvas& HeadlessHost::last_frame() const { return composed().canvas(); }

}  // namespace platform
