// --record FILE: the session as an input script, one frame per pass with the clock's seed, so that
// the headless host (or the window with --input) plays it again frame for frame.
#pragma once

#include <cstdint>
#include <filesystem>

#include "host/input_script.hpp"
#include "system/host.hpp"

namespace platform {

class SessionRecorder {
public:
    SessionRecorder(std::filesystem::path file, std::uint64_t seed);

    // A pass begins: its frame holds nothing until the game samples.
    void start_pass();
    // The game sampled in this pass; a replay gives it this sample (the last, when it sampled
    // more than once).
    void sampled(const InputSample& sample);
    // Writes the script; throws HostError when the file cannot be written.
    void save() const;

    const InputScript& script() const { return script_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    InputScript script_;
};

}  // namespace platform
