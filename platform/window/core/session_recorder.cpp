// Collecting the passes' samples and writing them with the input script writer, through a temp
// file beside the target that replaces it only once the whole script is written.
#include "window/core/session_recorder.hpp"

#include <system_error>

#include "host/host_error.hpp"

namespace platform {
namespace {

std::unique_ptr<NewFile> new_temp_file(const std::filesystem::path& file)
{
    try {
        return std::make_unique<NewFile>(recording_temp_file(file));
    } catch (const std::system_error& error) {
        throw HostError("cannot write the recording " + file.string() + ": " + error.code().message());
    }
}

}  // namespace

std::filesystem::path recording_temp_file(const std::filesystem::path& file) { return part_file_beside(file); }

SessionRecorder::SessionRecorder(std::filesystem::path file, std::uint64_t seed)
    : file_(std::move(file)), temp_(new_temp_file(file_))
{
    script_.seed = seed;
}

void SessionRecorder::start_pass() { script_.frames.append({}); }

void SessionRecorder::sampled(const InputSample& sample)
{
    if (script_.frames.empty()) return;  // before the first pass nothing is played back
    script_.frames.replace_last(sample);
}

void SessionRecorder::save()
{
    if (!temp_) throw HostError("the recording " + file_.string() + " is already saved");
    try {
        temp_->write("# TESSERAVOLTIX session: replay with --input (add --headless --dump DIR for its frames)\n");
        temp_->write(write_input_script(script_));
        temp_->keep_as(file_);
        temp_.reset();
    } catch (const std::system_error& error) {
        temp_.reset();  // removed: the target keeps what it held
        throw HostError("cannot write the recording " + file_.string() + ": " + error.code().message());
    }
}

}  // namespace platform
