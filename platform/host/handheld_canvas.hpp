// The picture of the whole handheld: the top screen above, the bottom screen centred below it.
// Every host shows this canvas; each compose copies only what can have changed on the screens.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "render/canvas.hpp"
#include "render/drawn_area.hpp"
#include "render/screens.hpp"

namespace platform {

inline constexpr int handheld_width = 400;
inline constexpr int handheld_height = 480;
inline constexpr int bottom_screen_left = 40;  // x of the bottom screen on the handheld canvas
inline constexpr int bottom_screen_top = 240;  // y of the bottom screen on the handheld canvas
inline constexpr std::uint32_t handheld_black = 0x000000FF;

// A 400 x 480 canvas with its own pixels, made once and redrawn each frame.
class HandheldCanvas {
public:
    HandheldCanvas();
    // Copies top to (0, 0) and bottom to (40, 240); the strips beside the bottom screen are black.
    // A screen image that says what was drawn on it (Canvas::drawn, as the renderer's stored
    // images do) is copied only where it or the image copied before it was drawn on, and not at
    // all when it is the image copied before, at the same change (DrawnArea::revision); one
    // change on, only the block that change touched.
    void compose(const Canvas& top, const Canvas& bottom);
    // The same, comparing what it copies with what the canvas held: the smallest block holding every
    // pixel that changed, none (nullopt) when the canvas is as it was.
    std::optional<CanvasArea> compose_changes(const Canvas& top, const Canvas& bottom);
    const Canvas& canvas() const { return canvas_; }
    // Counts the composes that changed the canvas (compose, which does not compare, counts each
    // that copied anything): while the count stays, so does every pixel.
    std::uint64_t revision() const { return revision_; }

private:
    // What the canvas shows of one screen: the drawn area of the image last copied there, when
    // known, so that everywhere else it shows that area's fill colour.
    struct ShownScreen {
        int left, top, width, height;
        DrawnArea drawn;
        bool drawn_known = false;
    };

    // Where the pixels put since compose_changes began differ from what they replaced.
    struct Changes {
        std::optional<CanvasArea> area;
        void add(int x0, int y, int x1);
    };

    // Whether it copied anything.
    bool copy_screen(const Canvas& screen, ShownScreen& shown, Changes* changes);
    void copy_changes(const Canvas& screen, const ShownScreen& shown, Changes* changes);
    void copy_block(const Canvas& screen, const ShownScreen& shown, const CanvasArea& block, Changes* changes);
    void copy_whole(const Canvas& screen, const ShownScreen& shown, Changes* changes);
    void put_run(const std::uint32_t* from, int length, int x, int y, Changes* changes);
    void fill_run(std::uint32_t colour, int length, int x, int y, Changes* changes);

    std::vector<std::uint32_t> pixels_;
    Canvas canvas_;
    ShownScreen top_;
    ShownScreen bottom_;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
