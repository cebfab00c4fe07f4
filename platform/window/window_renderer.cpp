// Choosing between SDL's OpenGL renderer and its software one by what draws the OpenGL: asked of
// the display where it can tell, else of the OpenGL renderer itself.
#include "window/window_renderer.hpp"

#include <array>

#include "window/display_drawing.hpp"

namespace platform {
namespace {

constexpr unsigned gl_renderer_name = 0x1F01;  // GL_RENDERER
using GlGetString = const unsigned char* (*)(unsigned);

// GL_RENDERER of the context an OpenGL renderer made current; empty for any other renderer.
std::string_view gl_renderer_of(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
    if (!std::string_view(info.name).starts_with("opengl") || SDL_GL_GetCurrentContext() == nullptr) return {};
    const auto get_string = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return {};
    const unsigned char* name = get_string(gl_renderer_name);
    return name == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(name));
}

SDL_Renderer* software_renderer(SDL_Window* window)
{
    // Into the window's own image: without this SDL would hand that image to OpenGL to draw again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool software_named(const char* driver) { return driver != nullptr && SDL_strcasecmp(driver, "software") == 0; }

}  // namespace

bool is_software_rasteriser(std::string_view gl_renderer)
{
    // Mesa's llvmpipe and softpipe, and its older swrast ("Software Rasterizer").
    constexpr std::array<std::string_view, 3> names{"llvmpipe", "softpipe", "Software Rasterizer"};
    for (const std::string_view name : names)
        if (gl_renderer.find(name) != std::string_view::npos) return true;
    return false;
}

SDL_Renderer* make_window_renderer(SDL_Window* window)
{
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (software_named(named)) return software_renderer(window);
    const bool chosen_by_player = named != nullptr && *named != '\0';
    // Known without making an OpenGL renderer, whose driver would stay loaded.
    if (!chosen_by_player && opengl_drawn_by_processor(window)) return software_renderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr && (chosen_by_player || !is_software_rasteriser(gl_renderer_of(renderer)))) return renderer;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    return software_renderer(window);
}

}  // namespace platform
