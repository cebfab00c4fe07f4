// Collecting the passes' samples and writing them with the input script writer.
#include "window/session_recorder.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "3ds.h"
#include "host/host_error.hpp"

namespace platform {

SessionRecorder::SessionRecorder(std::filesystem::path file, std::uint64_t seed) : file_(std::move(file))
{
    script_.seed = seed;
}

void SessionRecorder::start_pass() { script_.frames.emplace_back(); }

void SessionRecorder::sampled(const InputSample& sample)
{
    if (script_.frames.empty()) return;  // before the first pass nothing is played back
    InputSample frame = sample;
    if (!(frame.keys & KEY_TOUCH)) frame.touch_x = frame.touch_y = 0;
    script_.frames.back() = frame;
}

void SessionRecorder::save() const
{
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << "# TESSERAVOLTIX session: replay with --input (add --headless --dump DIR for its frames)\n";
    out << write_input_script(script_);
    out.close();
    if (!out) throw HostError("cannot write the recording " + file_.string() + ": " + std::strerror(errno));
}

}  // namespace platform
