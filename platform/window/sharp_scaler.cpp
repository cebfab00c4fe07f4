// The scaled-up copy of the picture, made again for each drawing (the picture may have changed).
#include "window/sharp_scaler.hpp"

#include <algorithm>

namespace platform {

SDL_Texture* SharpScaler::scaled(SDL_Renderer* renderer, SDL_Texture* picture, int factor)
{
    int width = 0;
    int height = 0;
    if (SDL_QueryTexture(picture, nullptr, nullptr, &width, &height) != 0) return nullptr;
    // The texture is reused while the factor stays the same. The picture's size is not part of the
    // test, so a picture of another size needs `forget` first.
    if (!texture_ || factor_ != factor) {
        texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width * factor,
                                         height * factor));
        factor_ = texture_ ? factor : 0;
        if (!texture_) return nullptr;
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    }
    // The target in force is put back after the copy, so the caller's own drawing goes on where it
    // was.
    SDL_Texture* shown_target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture_.get()) != 0) return nullptr;
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, shown_target);
    return texture_.get();
}

int sharp_factor(int size, int target)
{
    // An empty size would divide by zero below.
    if (size <= 0) return 1;
    // Rounds up: 256 pixels into 600 give (600 + 255) / 256 = 3, and into exactly 512 give 2. A
    // target of 0 would give 0, so 1 is the least.
    return std::max(1, (target + size - 1) / size);
}

}  // namespace platform
