// The floor, our canvas core and SDL2's software renderer replaying a captured frame pair.
#include "reference_renderers.hpp"

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "render/screens.hpp"
#include "sf2d.h"

namespace bench {
namespace {

int width_of(gfxScreen_t screen)
{
    return screen == GFX_TOP ? platform::top_screen_width : platform::bottom_screen_width;
}

// Splits a 0xRRGGBBAA word into SDL's four components: each cast keeps only the low byte after the
// shift, so 0x11223344 gives red 0x11, green 0x22, blue 0x33 and alpha 0x44.
void set_colour(SDL_Renderer* renderer, std::uint32_t colour)
{
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour >> 24), static_cast<Uint8>(colour >> 16),
                           static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour));
}

// SDL_GetError reports the latest failure, so call this straight after the failing call, before
// another SDL call can replace the message.
void fail_with_sdl_error(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

}  // namespace

// Both buffers start zeroed, one word per pixel: 400 * 240 = 96,000 words for the top screen and
// 320 * 240 = 76,800 for the bottom.
ScreenBuffers::ScreenBuffers()
    : top_(static_cast<std::size_t>(platform::top_screen_width) * platform::screen_height),
      bottom_(static_cast<std::size_t>(platform::bottom_screen_width) * platform::screen_height)
{
}

// The canvas points into the vector and owns nothing, so it must not outlive these buffers.
// Drawing through it changes them.
platform::Canvas ScreenBuffers::canvas(gfxScreen_t screen)
{
    std::vector<std::uint32_t>& pixels = screen == GFX_TOP ? top_ : bottom_;
    return {pixels.data(), width_of(screen), platform::screen_height};
}

std::size_t count_differences(const ScreenBuffers& a, const ScreenBuffers& b)
{
    std::size_t differing = 0;
    // Whole words are compared, alpha included, and each mismatch adds 1. Indexing b by a's size
    // works because the constructor gives every ScreenBuffers the same two sizes.
    for (std::size_t k = 0; k < a.top_.size(); ++k) differing += a.top_[k] != b.top_[k];
    for (std::size_t k = 0; k < a.bottom_.size(); ++k) differing += a.bottom_[k] != b.bottom_[k];
    return differing;
}

void draw_floor(const std::vector<platform::CapturedFrame>& frames, ScreenBuffers& buffers)
{
    for (const platform::CapturedFrame& frame : frames) {
        const platform::Canvas canvas = buffers.canvas(frame.screen);
        // The rows follow each other without padding, so one fill of width * height words covers
        // the screen. The frame's rectangles are ignored.
        std::fill_n(canvas.pixels, static_cast<std::size_t>(canvas.width) * canvas.height, frame.clear_colour);
    }
}

void draw_floor_with_wmemset(const std::vector<platform::CapturedFrame>& frames, ScreenBuffers& buffers)
{
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset stores 32-bit words here");
    for (const platform::CapturedFrame& frame : frames) {
        const platform::Canvas canvas = buffers.canvas(frame.screen);
        // wmemset counts wide characters, not bytes, so the count is the same as in draw_floor.
        std::wmemset(reinterpret_cast<wchar_t*>(canvas.pixels), static_cast<wchar_t>(frame.clear_colour),
                     static_cast<std::size_t>(canvas.width) * canvas.height);
    }
}

void draw_with_our_canvas(const std::vector<platform::CapturedFrame>& frames, ScreenBuffers& buffers)
{
    for (const platform::CapturedFrame& frame : frames) {
        platform::Canvas canvas = buffers.canvas(frame.screen);
        platform::clear(canvas, frame.clear_colour);
        // The order of capture is kept, because a later rectangle covers or blends with what lies
        // under it.
        for (const platform::CapturedRectangle& r : frame.rectangles)
            platform::fill_rect(canvas, r.x, r.y, r.w, r.h, r.colour);
    }
}

void draw_with_our_screens(const std::vector<platform::CapturedFrame>& frames, int shift)
{
    for (const platform::CapturedFrame& frame : frames) {
        sf2d_set_clear_color(frame.clear_colour);
        sf2d_start_frame(frame.screen, GFX_LEFT);
        // Only the rectangles move, not the clear. A caller that alternates shift between 0 and 1
        // makes each rectangle differ from the frame before.
        for (const platform::CapturedRectangle& r : frame.rectangles)
            sf2d_draw_rectangle(r.x + shift, r.y, r.w, r.h, r.colour);
        sf2d_end_frame();
    }
}

SdlSoftwareReference::SdlSoftwareReference(ScreenBuffers& buffers)
{
    for (const gfxScreen_t screen : {GFX_TOP, GFX_BOTTOM}) {
        const platform::Canvas canvas = buffers.canvas(screen);
        // The screen's enum value is the index here and in draw, so the two values must be 0 and
        // 1.
        Target& target = targets_[screen];
        // The surface uses the buffer's own memory without a copy, so the buffers must outlive
        // this object. The pitch is in bytes: 400 pixels * 4 = 1,600 for the top screen. RGBA8888
        // is a packed format with red in the word's highest byte, which matches our colour words.
        target.surface = SDL_CreateRGBSurfaceWithFormatFrom(canvas.pixels, canvas.width, canvas.height, 32,
                                                            canvas.width * 4, SDL_PIXELFORMAT_RGBA8888);
        if (target.surface == nullptr) fail_with_sdl_error("SDL_CreateRGBSurfaceWithFormatFrom");
        target.renderer = SDL_CreateSoftwareRenderer(target.surface);
        if (target.renderer == nullptr) fail_with_sdl_error("SDL_CreateSoftwareRenderer");
        // This governs the filled rectangles; SDL_RenderClear overwrites the target whatever the
        // blend mode.
        SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_BLEND);
    }
}

SdlSoftwareReference::~SdlSoftwareReference()
{
    // The renderer goes first, since it draws on the surface.
    for (Target& target : targets_) {
        if (target.renderer != nullptr) SDL_DestroyRenderer(target.renderer);
        if (target.surface != nullptr) SDL_FreeSurface(target.surface);
    }
}

void SdlSoftwareReference::draw(const std::vector<platform::CapturedFrame>& frames)
{
    for (const platform::CapturedFrame& frame : frames) {
        SDL_Renderer* renderer = targets_[frame.screen].renderer;
        set_colour(renderer, frame.clear_colour);
        SDL_RenderClear(renderer);
        for (const platform::CapturedRectangle& r : frame.rectangles) {
            set_colour(renderer, r.colour);
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            SDL_RenderFillRect(renderer, &rect);
        }
        // SDL may queue draw commands. Flushing makes the pixels reach the buffer within the timed
        // iteration, and before count_differences reads them.
        SDL_RenderFlush(renderer);
    }
}

}  // namespace bench
