// Sharp filling: the handheld's picture scaled up by a whole factor with crisp pixels into a
// texture of its own, which the window then draws down to its size with linear filtering. The
// pixels stay square and sharp, only their edges are blended, at any window size.
#pragma once

#include <SDL.h>

#include <memory>

namespace platform {

class SharpScaler {
public:
    // `picture` copied `factor` times as large (nearest neighbour), ready to be drawn with linear
    // filtering; null when the renderer cannot draw into a texture.
    SDL_Texture* scaled(SDL_Renderer* renderer, SDL_Texture* picture, int factor);
    // Lets the texture go (the renderer lost it); the next `scaled` makes a new one.
    void forget()
    {
        texture_.reset();
        factor_ = 0;
    }

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int factor_ = 0;
};

// The whole factor to scale `size` pixels up by before drawing them into `target` pixels: the
// smallest whose result is at least as large, so the linear step only ever shrinks.
int sharp_factor(int size, int target);

}  // namespace platform
