// The screens and the sf2d_ frame calls that draw on them. Each screen has one buffer: a frame is
// drawn where the last one is shown, and the next frame on that screen starts by refilling only
// what the last one drew, so a frame touches little more memory than it draws.
#include "render/screens.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "render/draw_capture.hpp"
#include "sf2d.h"
#include "system/host.hpp"

namespace platform {
namespace {

constexpr std::uint32_t default_clear_colour = 0x000000FFu;
constexpr std::uint32_t opaque_alpha = 0x000000FFu;

// One screen: its image, which frames are drawn on and which shows the last one stored.
struct Screen {
    std::vector<std::uint32_t> pixels;
    DrawnArea drawn;
    Canvas image;
    std::uint32_t fill = default_clear_colour;  // the colour the image was last cleared to
    bool cleared = true;                        // false from a store until the next frame clears the image
};

struct ScreenState {
    bool initialised = false;
    std::array<Screen, 2> screens;
    std::uint32_t clear_colour = default_clear_colour;
    bool vblank_wait = true;
    Screen* frame_screen = nullptr;  // where draws go; null when they are discarded
};

ScreenState state;
const Canvas no_image;
bool drawing_on = true;                         // off for --no-draw; kept across sf2d_fini
std::vector<CapturedFrame>* capture = nullptr;  // frames being recorded, or null

void allocate(Screen& screen, int width)
{
    screen.pixels.assign(static_cast<std::size_t>(width) * screen_height, default_clear_colour);
    screen.drawn = DrawnArea(width, screen_height);
    screen.drawn.filled(default_clear_colour);
    screen.image = {screen.pixels.data(), width, screen_height, &screen.drawn};
    screen.fill = default_clear_colour;
    screen.cleared = true;
}

bool is_screen(gfxScreen_t screen) { return screen == GFX_TOP || screen == GFX_BOTTOM; }

// Every frame starts from the clear colour: after a store, or when the colour has changed since
// the image was cleared. A frame started again without an end keeps what it drew.
void ready_image(Screen& screen, std::uint32_t clear_colour)
{
    if (screen.cleared && screen.fill == clear_colour) return;
    clear(screen.image, clear_colour);
    screen.fill = clear_colour;
    screen.cleared = true;
}

}  // namespace

const Canvas& stored_image(gfxScreen_t screen)
{
    if (!state.initialised || !is_screen(screen)) return no_image;
    return state.screens[screen].image;
}

Canvas* frame_surface() { return state.frame_screen ? &state.frame_screen->image : nullptr; }

bool vblank_wait_requested() { return state.vblank_wait; }

void reset_screens()
{
    sf2d_fini();
    sf2d_init();
}

void set_drawing(bool enabled) { drawing_on = enabled; }

bool drawing_enabled() { return drawing_on; }

void capture_frames(std::vector<CapturedFrame>* frames) { capture = frames; }

// Out of the way of the draw call, which then needs no stack frame: records, then draws.
[[gnu::noinline]] void capture_and_fill(int x, int y, int w, int h, std::uint32_t colour)
{
    if (!capture->empty()) capture->back().rectangles.push_back({x, y, w, h, colour});
    fill_rect(state.frame_screen->image, x, y, w, h, colour);
}

void capture_text(int x, int y, std::uint32_t colour, unsigned size, const char* line)
{
    if (capture == nullptr || state.frame_screen == nullptr || capture->empty()) return;
    capture->back().texts.push_back({x, y, colour, size, line});
}

}  // namespace platform

using platform::capture;
using platform::state;

extern "C" int sf2d_init(void)
{
    if (state.initialised) return 0;
    platform::allocate(state.screens[GFX_TOP], platform::top_screen_width);
    platform::allocate(state.screens[GFX_BOTTOM], platform::bottom_screen_width);
    state.initialised = true;
    return 0;
}

extern "C" int sf2d_fini(void)
{
    state = platform::ScreenState{};
    return 0;
}

// Screens are opaque, so the clear colour is stored with alpha 255.
extern "C" void sf2d_set_clear_color(u32 color) { state.clear_colour = color | platform::opaque_alpha; }

extern "C" void sf2d_set_vblank_wait(int enable) { state.vblank_wait = enable != 0; }

// With drawing off, every frame is discarded as a right-eye frame is.
extern "C" void sf2d_start_frame(gfxScreen_t screen, gfx3dSide_t side)
{
    state.frame_screen = nullptr;
    if (!state.initialised || !platform::is_screen(screen) || side != GFX_LEFT || !platform::drawing_on) return;
    platform::Screen& target = state.screens[screen];
    platform::ready_image(target, state.clear_colour);
    state.frame_screen = &target;
    if (capture != nullptr) capture->push_back({screen, state.clear_colour, {}, {}});
}

extern "C" void sf2d_end_frame(void)
{
    if (state.frame_screen == nullptr) return;
    state.frame_screen->cleared = false;  // the refill waits for the next frame on the screen
    state.frame_screen = nullptr;
}

extern "C" void sf2d_swapbuffers(void)
{
    if (!state.initialised) return;
    platform::current_host().present(state.screens[GFX_TOP].image, state.screens[GFX_BOTTOM].image);
}

extern "C" void sf2d_draw_rectangle(int x, int y, int w, int h, u32 color)
{
    if (state.frame_screen == nullptr) return;
    if (capture != nullptr) [[unlikely]]
        return platform::capture_and_fill(x, y, w, h, color);
    platform::fill_rect(state.frame_screen->image, x, y, w, h, color);
}
