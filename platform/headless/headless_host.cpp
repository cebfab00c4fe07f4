// The headless host: passes counted against the limit and the script, frames composed and dumped.
#include "headless/headless_host.hpp"

#include <cstdio>

#include "host/canvas_png.hpp"
#include "host/dump_folder.hpp"

namespace platform {

std::string dump_file_name(std::uint64_t pass)
{
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(pass));
    return name;
}

HeadlessHost::HeadlessHost(HeadlessSettings settings)
    : plan_(settings.frame_limit, std::move(settings.script_frames)),
      dump_folder_(std::move(settings.dump_folder)),
      dump_frames_(std::move(settings.dump_frames)),
      draw_frames_(settings.draw_frames)
{
    if (dump_folder_) make_dump_folder(*dump_folder_);
}

bool HeadlessHost::keep_running()
{
    if (failure_) return false;
    return plan_.start_next_pass();
}

InputSample HeadlessHost::sample_input() { return plan_.scripted_input(); }

void HeadlessHost::present(const Canvas& top, const Canvas& bottom)
{
    if (draw_frames_) handheld_.compose(top, bottom);
    ++frames_presented_;
    if (observer_) observer_(plan_.pass(), handheld_.canvas());
    if (dump_folder_ && !failure_ && dump_frames_.contains(plan_.pass())) dump_frame();
}

void HeadlessHost::dump_frame()
{
    const auto file = *dump_folder_ / dump_file_name(plan_.pass());
    try {
        write_canvas_png(file, handheld_.canvas(), dump_image_);
    } catch (const std::exception& error) {
        failure_ = "cannot write the frame " + file.string() + ": " + error.what();
    }
}

}  // namespace platform
