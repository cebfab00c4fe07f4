// --record FILE: the session as an input script, one frame per pass with the clock's seed, so that
// the headless host (or the window with --input) plays it again frame for frame. The script goes
// into a temp file beside FILE, made when recording starts, and replaces FILE when the run ends:
// FILE keeps what it held until then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/input_script.hpp"
#include "system/host.hpp"
#include "system/new_file.hpp"

namespace platform {

// FILE.PID.part: this run's temp file for the recording FILE.
std::filesystem::path recording_temp_file(const std::filesystem::path& file);

class SessionRecorder {
public:
    // Makes the temp file; throws HostError when it cannot.
    SessionRecorder(std::filesystem::path file, std::uint64_t seed);

    // A pass begins: its frame holds nothing until the game samples.
    void start_pass();
    // The game sampled in this pass; a replay gives it this sample (the last, when it sampled
    // more than once).
    void sampled(const InputSample& sample);
    // Writes the script and puts it in the file's place, once; throws HostError when it cannot
    // (the temp file is then gone and the file as it was).
    void save();

    const InputScript& script() const { return script_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::unique_ptr<NewFile> temp_;
    InputScript script_;
};

}  // namespace platform
