// --digests FILE, headless and in the window: one line a frame, "PASS TOP BOTTOM", the CRC-32 of
// each screen's pixels, so that two runs of one script (two builds, two processors, two hosts)
// are compared frame by frame without writing pictures. A screen's digest covers its pixels as bytes R, G, B, row after row:
// the top screen is the handheld canvas's 400 x 240 above, the bottom its 320 x 240 below.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/handheld_canvas.hpp"
#include "render/canvas.hpp"

namespace platform {

struct ScreenDigests {
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
};

// The digests of the two screens on a handheld canvas.
std::uint32_t top_screen_digest(const Canvas& handheld);
std::uint32_t bottom_screen_digest(const Canvas& handheld);

class FrameDigests {
public:
    // Creates or empties the file; throws HostError when it cannot.
    explicit FrameDigests(const std::filesystem::path& file);

    // The line of `pass`. `changed` is what the compose changed on the canvas since the last
    // line (nullopt: nothing); a screen it leaves alone keeps its digest.
    void write(std::uint64_t pass, const Canvas& handheld, const std::optional<CanvasArea>& changed);
    // Writes out what is still buffered, at the run's end.
    void finish();
    // After a line that could not be written, nothing more is written and this says why.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    std::filesystem::path file_;
    std::ofstream out_;
    std::optional<ScreenDigests> last_;
    std::optional<std::string> failure_;
};

}  // namespace platform
