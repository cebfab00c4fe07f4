// The two screens behind the sf2d_ calls, as the hosts, the text engine and the tests see them.
#pragma once

#include <string_view>

#include "render/canvas.hpp"
#include "render/draw_list.hpp"
#include "sf2d.h"

namespace platform {

inline constexpr int top_screen_width = 400;
inline constexpr int bottom_screen_width = 320;
inline constexpr int screen_height = 240;

// What the screen shows at the next swap: its last finished frame (opaque black until one is).
// An empty Canvas before sf2d_init.
const Canvas& stored_image(gfxScreen_t screen);

// The surface of the frame being drawn, showing it as drawn so far; null outside a frame, for
// right-eye frames and before sf2d_init. To look at only: pixels written on it directly are not
// known to the renderer and may stay into later frames.
Canvas* frame_surface();

// Whether draws go to a frame now (inside a left-eye frame, with drawing on).
bool frame_open();

// The text engine's way onto the frame being drawn: a line laid out, its ink within `bounds`.
// Nothing outside a frame.
void add_text_to_frame(const TextCall& call, std::string_view line, const CanvasArea& bounds);

// The line added to the open frame where the image shows it at the frame's place: drawn alike
// before, so its glyphs are rasterised and laying it out again would find the same ink. False,
// adding nothing, where the image does not (or outside a frame).
bool add_text_shown_before(const TextCall& call, std::string_view line);

// Draws what the open frame holds so far (its calls are kept to the frame's end, so a font must
// not go before they are drawn).
void show_open_frame();

// Whether the game asked sf2d_set_vblank_wait for paced swaps. The host does the pacing.
bool vblank_wait_requested();

// Back to the state right after sf2d_init: black images, default clear colour, no frame open.
void reset_screens();

// Drawing off (--no-draw): every frame is discarded, so draws and texts do no pixel work, the
// stored images stay as they are, and swaps still present them. sf2d_fini leaves it as it is.
void set_drawing(bool enabled);
bool drawing_enabled();

}  // namespace platform
