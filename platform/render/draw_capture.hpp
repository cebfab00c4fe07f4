// A record of what is drawn on the screens, frame by frame, to replay a frame elsewhere (benchmarks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sf2d.h"

namespace platform {

struct CapturedRectangle {
    int x, y, w, h;
    std::uint32_t colour;
};

// One line of text as sftd_draw_textf formatted it.
struct CapturedText {
    int x, y;
    std::uint32_t colour;
    unsigned size;
    std::string line;
};

// A left-eye frame on one screen: the clear colour it started from and what was drawn on it,
// in the order drawn (rectangles and texts each in their own list).
struct CapturedFrame {
    gfxScreen_t screen;
    std::uint32_t clear_colour;
    std::vector<CapturedRectangle> rectangles;
    std::vector<CapturedText> texts;
};

// While `frames` is set, each frame started appends a CapturedFrame and what is drawn in it is
// recorded there, besides being drawn as usual. Capturing allocates; null stops it.
void capture_frames(std::vector<CapturedFrame>* frames);

// Called by the text engine for each line it draws on the current frame.
void capture_text(int x, int y, std::uint32_t colour, unsigned size, const char* line);

}  // namespace platform
