// Drawing the cross-hair: two black bars, then two white ones inside them.
#include "window/pointer_sprite.hpp"

#include <algorithm>

#include "render/screens.hpp"

namespace platform {
namespace {

// Arm length and bar width in bottom-screen pixels at 1x.
constexpr int arm = 5;
constexpr int bar = 1;

void fill(SDL_Renderer* renderer, int x, int y, int w, int h)
{
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(renderer, &rect);
}

}  // namespace

namespace {

struct Cross {
    int x, y;  // the pixel's centre in the window
    int reach, half;
};

Cross cross_at(const PixelRect& screen, TouchPoint point)
{
    const int unit = std::max(1, screen.width / bottom_screen_width);
    return {screen.x + (2 * point.x + 1) * screen.width / (2 * bottom_screen_width),
            screen.y + (2 * point.y + 1) * screen.height / (2 * screen_height), arm * unit, bar * unit / 2 + 1};
}

}  // namespace

void draw_stylus_pointer(SDL_Renderer* renderer, const PixelRect& screen, TouchPoint point)
{
    const auto [x, y, reach, half] = cross_at(screen, point);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    fill(renderer, x - reach - 1, y - half - 1, 2 * reach + 2, 2 * half + 2);
    fill(renderer, x - half - 1, y - reach - 1, 2 * half + 2, 2 * reach + 2);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    fill(renderer, x - reach, y - half, 2 * reach, 2 * half);
    fill(renderer, x - half, y - reach, 2 * half, 2 * reach);
}

PixelRect stylus_pointer_bounds(const PixelRect& screen, TouchPoint point)
{
    const auto [x, y, reach, half] = cross_at(screen, point);
    const int extent = std::max(reach, half) + 1;
    return {x - extent, y - extent, 2 * extent, 2 * extent};
}

}  // namespace platform
