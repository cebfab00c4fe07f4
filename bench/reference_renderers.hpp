// Two screen buffers and the ways the benchmarks draw a captured frame pair into them: clearing
// only (the floor), our renderer's core, and SDL2's software renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "render/canvas.hpp"
#include "render/draw_capture.hpp"

namespace bench {

// A 400 x 240 and a 320 x 240 buffer, colour words 0xRRGGBBAA, as the screens are.
class ScreenBuffers {
public:
    ScreenBuffers();
    platform::Canvas canvas(gfxScreen_t screen);
    // Pixels that differ between the two, over both screens.
    friend std::size_t count_differences(const ScreenBuffers& a, const ScreenBuffers& b);

private:
    std::vector<std::uint32_t> top_, bottom_;
};

// What every frame must write at least: each screen filled with its clear colour, by
// std::fill_n as compiled here (baseline vector instructions, as the renderer is).
void draw_floor(const std::vector<platform::CapturedFrame>& frames, ScreenBuffers& buffers);

// The same through glibc's wmemset, which picks the machine's widest stores at run time: what
// clearing could cost with instructions the portable build does not use.
void draw_floor_with_wmemset(const std::vector<platform::CapturedFrame>& frames, ScreenBuffers& buffers);

// The same clears and rectangles through platform::clear and platform::fill_rect, into the buffers
// (used to compare SDL2's pixels with ours).
void draw_with_our_canvas(const std::vector<platform::CapturedFrame>& frames, ScreenBuffers& buffers);

// The same frames through our renderer's own calls, onto its own screens: sf2d_set_clear_color,
// sf2d_start_frame, sf2d_draw_rectangle per rectangle, sf2d_end_frame. No text, no host. Every
// rectangle `shift` pixels to the right.
void draw_with_our_screens(const std::vector<platform::CapturedFrame>& frames, int shift = 0);

// SDL2's software renderer on an SDL_Surface over each buffer: blend mode BLEND,
// SDL_RenderClear, then SDL_RenderFillRect per rectangle.
class SdlSoftwareReference {
public:
    explicit SdlSoftwareReference(ScreenBuffers& buffers);
    ~SdlSoftwareReference();
    SdlSoftwareReference(const SdlSoftwareReference&) = delete;
    SdlSoftwareReference& operator=(const SdlSoftwareReference&) = delete;

    void draw(const std::vector<platform::CapturedFrame>& frames);

private:
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
    };
    Target targets_[2];
};

}  // namespace bench
