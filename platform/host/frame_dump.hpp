// Frames written as FOLDER/frame-NNNNNN.png, named by their pass: --dump in the headless host,
// --dump-window in the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/frame_list.hpp"
#include "host/handheld_canvas.hpp"
#include "image/png_encoder.hpp"

namespace platform {

class FrameDump {
public:
    // Makes the folder when missing; throws HostError when it cannot.
    explicit FrameDump(std::filesystem::path folder, FrameList frames = {});

    // Writes the handheld canvas of `pass` when the list holds the pass; a canvas at the revision
    // written last is written from the bytes kept, not encoded again (one host's canvas: revisions
    // of another are not told apart). After a frame that cannot be written, nothing more is
    // written and failure() says why.
    void write(std::uint64_t pass, const HandheldCanvas& handheld);
    // Whether write would write `pass`: a host need not make a picture no one reads.
    bool writes(std::uint64_t pass) const { return !failure_ && frames_.contains(pass); }
    const std::optional<std::string>& failure() const { return failure_; }

private:
    std::filesystem::path folder_;
    FrameList frames_;
    PngEncoder encoder_;
    std::optional<std::uint64_t> encoded_revision_;  // of the canvas the encoder's last file shows
    std::optional<std::string> failure_;
};

// "frame-000012.png" for pass 12.
std::string dump_file_name(std::uint64_t pass);

}  // namespace platform
