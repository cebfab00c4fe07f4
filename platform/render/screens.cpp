// The screens' surfaces and stored images, and the sf2d_ frame calls that move between them.
#include "render/screens.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "sf2d.h"
#include "system/host.hpp"

namespace platform {
namespace {

constexpr std::uint32_t default_clear_colour = 0x000000FFu;
constexpr std::uint32_t opaque_alpha = 0x000000FFu;

// One screen: the surface frames are drawn on and the image last stored from it.
struct Screen {
    std::vector<std::uint32_t> surface_pixels;
    std::vector<std::uint32_t> stored_pixels;
    Canvas surface;
    Canvas stored;
    std::uint32_t surface_fill = default_clear_colour;  // what the untouched surface holds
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

void allocate(Screen& screen, int width) {
    const std::size_t pixel_count = static_cast<std::size_t>(width) * screen_height;
    screen.surface_pixels.assign(pixel_count, default_clear_colour);
    screen.stored_pixels.assign(pixel_count, default_clear_colour);
    screen.surface = {screen.surface_pixels.data(), width, screen_height};
    screen.stored = {screen.stored_pixels.data(), width, screen_height};
    screen.surface_fill = default_clear_colour;
}

bool is_screen(gfxScreen_t screen) { return screen == GFX_TOP || screen == GFX_BOTTOM; }

// The surface becomes the stored image; the old image's buffer becomes the next surface.
void store_frame(Screen& screen, std::uint32_t clear_colour) {
    std::swap(screen.surface_pixels, screen.stored_pixels);
    std::swap(screen.surface.pixels, screen.stored.pixels);
    clear(screen.surface, clear_colour);
    screen.surface_fill = clear_colour;
}

}  // namespace

const Canvas& stored_image(gfxScreen_t screen) {
    if (!state.initialised || !is_screen(screen)) return no_image;
    return state.screens[screen].stored;
}

Canvas* frame_surface() { return state.frame_screen ? &state.frame_screen->surface : nullptr; }

bool vblank_wait_requested() { return state.vblank_wait; }

void reset_screens() {
    sf2d_fini();
    sf2d_init();
}

}  // namespace platform

using platform::state;

extern "C" int sf2d_init(void) {
    if (state.initialised) return 0;
    platform::allocate(state.screens[GFX_TOP], platform::top_screen_width);
    platform::allocate(state.screens[GFX_BOTTOM], platform::bottom_screen_width);
    state.initialised = true;
    return 0;
}

extern "C" int sf2d_fini(void) {
    state = platform::ScreenState{};
    return 0;
}

// Screens are opaque, so the clear colour is stored with alpha 255.
extern "C" void sf2d_set_clear_color(u32 color) { state.clear_colour = color | platform::opaque_alpha; }

extern "C" void sf2d_set_vblank_wait(int enable) { state.vblank_wait = enable != 0; }

// A surface still holding an older clear colour is refilled, so a colour set between frames
// shows from the next frame on.
extern "C" void sf2d_start_frame(gfxScreen_t screen, gfx3dSide_t side) {
    state.frame_screen = nullptr;
    if (!state.initialised || !platform::is_screen(screen) || side != GFX_LEFT) return;
    platform::Screen& target = state.screens[screen];
    if (target.surface_fill != state.clear_colour) {
        platform::clear(target.surface, state.clear_colour);
        target.surface_fill = state.clear_colour;
    }
    state.frame_screen = &target;
}

extern "C" void sf2d_end_frame(void) {
    if (state.frame_screen == nullptr) return;
    platform::store_frame(*state.frame_screen, state.clear_colour);
    state.frame_screen = nullptr;
}

extern "C" void sf2d_swapbuffers(void) {
    if (!state.initialised) return;
    platform::current_host().present(state.screens[GFX_TOP].stored, state.screens[GFX_BOTTOM].stored);
}

extern "C" void sf2d_draw_rectangle(int x, int y, int w, int h, u32 color) {
    if (state.frame_screen == nullptr) return;
    platform::fill_rect(state.frame_screen->surface, x, y, w, h, color);
}
