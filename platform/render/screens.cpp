// The screens and the sf2d_ frame calls that draw on them. Each screen has one buffer, which shows
// its last frame. A frame's calls are compared with the shown frame's as they come, and kept from
// the first that differs; once it is stored (or looked at), it is drawn over the last one only
// where the two differ: the clear colour refilled there and the frame's calls drawn again within
// it. A frame that differs in nothing keeps no call and costs no pixel work.
#include "render/screens.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "render/draw_capture.hpp"
#include "render/draw_list.hpp"
#include "sf2d.h"
#include "system/host.hpp"

namespace platform {
namespace {

constexpr std::uint32_t default_clear_colour = 0x000000FFu;
constexpr std::uint32_t opaque_alpha = 0x000000FFu;

// One screen: its image, the calls it shows, and the frame being drawn on it.
struct Screen {
    std::vector<std::uint32_t> pixels;
    DrawnArea drawn;
    Canvas image;
    DrawList shown;             // what the image shows
    DrawList frame;             // the frame drawn last, or being drawn (following `shown` while alike)
    bool frame_ended = true;    // the next frame starts anew
    bool image_current = true;  // the image shows the frame's calls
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
    screen.shown = DrawList(width, screen_height);
    screen.frame = DrawList(width, screen_height);
    screen.shown.start(default_clear_colour);
    screen.frame.start(default_clear_colour);
    screen.frame_ended = true;
    screen.image_current = true;
}

bool is_screen(gfxScreen_t screen) { return screen == GFX_TOP || screen == GFX_BOTTOM; }

// Where the differences reach over half the screen, it is cheaper to draw it whole.
long long half_of(const Canvas& image) { return whole(image).size() / 2; }

// Brings the image to what the frame's calls draw, redrawing only where they differ from the
// calls it shows; a change of clear colour redraws everything.
void show_frame(Screen& screen)
{
    if (screen.image_current) return;
    screen.image_current = true;
    if (screen.frame_ended && screen.frame.alike_followed()) return;  // the image shows it already
    screen.frame.stop_following();
    const std::size_t known_alike = screen.frame.taken_from_followed();
    Canvas& image = screen.image;
    const std::uint32_t clear_colour = screen.frame.clear_colour();
    const bool same_clear = screen.shown.clear_colour() == clear_colour;
    const Differences found =
        same_clear ? differences(screen.shown, screen.frame, half_of(image), known_alike) : Differences{};
    if (!same_clear || found.too_many()) {
        clear(image, clear_colour);
        screen.frame.draw_all(image);
    } else if (found.count > 0) {
        for (std::size_t k = 0; k < found.count; ++k) refill(image, found.blocks[k], clear_colour);
        screen.frame.draw(image, found.blocks.data(), found.count);
        screen.drawn.revise(found.bounds);
    }
    // A stored frame's calls are not needed again: the lists trade places.
    if (screen.frame_ended)
        std::swap(screen.shown, screen.frame);
    else
        screen.shown = screen.frame;
}

}  // namespace

const Canvas& stored_image(gfxScreen_t screen)
{
    if (!state.initialised || !is_screen(screen)) return no_image;
    show_frame(state.screens[screen]);
    return state.screens[screen].image;
}

Canvas* frame_surface()
{
    if (state.frame_screen == nullptr) return nullptr;
    show_frame(*state.frame_screen);
    return &state.frame_screen->image;
}

bool frame_open() { return state.frame_screen != nullptr; }

void add_text_to_frame(const TextCall& call, std::string_view line, const CanvasArea& bounds)
{
    Screen* screen = state.frame_screen;
    if (screen == nullptr) return;
    screen->frame.add_text(call, line, bounds);
    screen->image_current = false;
}

bool add_text_shown_before(const TextCall& call, std::string_view line)
{
    Screen* screen = state.frame_screen;
    if (screen == nullptr || !screen->frame.add_line_as_in(screen->shown, call, line)) return false;
    screen->image_current = false;
    return true;
}

void show_open_frame()
{
    if (state.frame_screen != nullptr) show_frame(*state.frame_screen);
}

bool vblank_wait_requested() { return state.vblank_wait; }

void reset_screens()
{
    sf2d_fini();
    sf2d_init();
}

void set_drawing(bool enabled) { drawing_on = enabled; }

bool drawing_enabled() { return drawing_on; }

void capture_frames(std::vector<CapturedFrame>* frames) { capture = frames; }

// Out of the way of the draw call: records it for the capture.
[[gnu::noinline]] void capture_rectangle(int x, int y, int w, int h, std::uint32_t colour)
{
    if (!capture->empty()) capture->back().rectangles.push_back({x, y, w, h, colour});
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
    if (target.frame_ended || target.frame.clear_colour() != state.clear_colour) {
        if (target.shown.clear_colour() == state.clear_colour)
            target.frame.start_following(target.shown);
        else
            target.frame.start(state.clear_colour);
        target.image_current = false;
    }
    target.frame_ended = false;
    state.frame_screen = &target;
    if (capture != nullptr) capture->push_back({screen, state.clear_colour, {}, {}});
}

extern "C" void sf2d_end_frame(void)
{
    if (state.frame_screen == nullptr) return;
    state.frame_screen->frame_ended = true;
    platform::show_frame(*state.frame_screen);
    state.frame_screen = nullptr;
}

extern "C" void sf2d_swapbuffers(void)
{
    if (!state.initialised) return;
    platform::show_open_frame();
    platform::current_host().present(state.screens[GFX_TOP].image, state.screens[GFX_BOTTOM].image);
}

extern "C" void sf2d_draw_rectangle(int x, int y, int w, int h, u32 color)
{
    platform::Screen* screen = state.frame_screen;
    if (screen == nullptr) return;
    if (capture != nullptr) [[unlikely]]
        platform::capture_rectangle(x, y, w, h, color);
    screen->frame.add_rectangle(x, y, w, h, color);
    screen->image_current = false;
}
