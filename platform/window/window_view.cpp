// Drawing the screens into their places, the overlay, fullscreen and the window's size.
#include "window/window_view.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "host/handheld_canvas.hpp"
#include "host/host_error.hpp"
#include "host/no_display_error.hpp"
#include "render/screens.hpp"
#include "window/pointer_sprite.hpp"
#include "window/window_frame.hpp"
#include "window/window_manager.hpp"
#include "window/window_renderer.hpp"
#include "window/x_errors.hpp"

namespace platform {
namespace {

constexpr const char* window_title = "TESSERAVOLTIX";
constexpr Uint8 dim_alpha = 160;

std::string sdl_error(const std::string& what) { return what + ": " + SDL_GetError(); }

SDL_Rect sdl_rect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

SDL_Rect times(SDL_Rect rect, int factor)
{
    return {rect.x * factor, rect.y * factor, rect.w * factor, rect.h * factor};
}

// The screens' size in the window over their own, rounded up: both screens share one scale.
int sharp_factor_of(const ScreenPlacement& placement)
{
    if (placement.top) return sharp_factor(top_screen_width, placement.top->width);
    if (placement.bottom) return sharp_factor(bottom_screen_width, placement.bottom->width);
    return 1;
}

// Where each screen is on the handheld canvas the picture texture holds.
constexpr SDL_Rect top_on_canvas{0, 0, top_screen_width, screen_height};
constexpr SDL_Rect bottom_on_canvas{bottom_screen_left, bottom_screen_top, bottom_screen_width, screen_height};

}  // namespace

WindowView::WindowView(const KeptSettings& start, std::optional<int> wanted_scale)
    : layout_(start.layout), fixed_scale_(wanted_scale.has_value())
{
    const std::vector<DisplayArea> displays = display_areas();
    // Placed first as if without borders: a new window's position is its frame's.
    start_rect_ = start_rect(start, wanted_scale, displays, {});
    const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_.reset(
        SDL_CreateWindow(window_title, start_rect_.x, start_rect_.y, start_rect_.width, start_rect_.height, flags));
    if (!window_) throw NoDisplayError(sdl_error("cannot open a window"));
    renderer_.reset(make_window_renderer(window_.get()));
    if (!renderer_) throw HostError(sdl_error("cannot draw into the window"));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: crisp pixels at any scale
    make_textures();
    // After the renderer, which may have made the window anew for its driver: the window
    // manager's borders are those of the window that stays; and whether a window manager makes
    // it fullscreen can only be asked once there is a window.
    if (start.fullscreen) {
        maximised_under_fullscreen_ = start.maximised;
        before_fullscreen_ = start_rect_;
        enter_fullscreen();
    } else {
        start_borders_ = settled_borders(window_.get());
        start_rect_ = start_rect(start, wanted_scale, displays, start_borders_);
        set_window_rect(window_.get(), start_rect_);
        if (start.maximised) SDL_MaximizeWindow(window_.get());
    }
}

void WindowView::make_textures()
{
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING,
                                     handheld_width, handheld_height));
    overlay_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING,
                                     overlay_width, overlay_height));
    if (!picture_ || !overlay_) throw HostError(sdl_error("cannot make the screen textures"));
    SDL_SetTextureBlendMode(overlay_.get(), SDL_BLENDMODE_BLEND);
}

void WindowView::renew_textures()
{
    notice_.reset();
    notice_shown_ = false;
    overlay_shown_ = false;
    sharp_.forget();
    make_textures();
    picture_stale_ = true;
}

WindowView::~WindowView()
{
    const XAnswersAwaited answers(window_.get());  // once the window is destroyed
    notice_.reset();
    overlay_.reset();
    picture_.reset();
    renderer_.reset();
    window_.reset();
}

void WindowView::show(const Canvas& handheld, std::optional<CanvasArea> changed)
{
    if (picture_stale_) changed = CanvasArea{0, 0, handheld.width, handheld.height};
    picture_stale_ = false;
    // A size that changed without an event saying so is drawn anew too.
    if (!changed && !pointer_moved_ && output_pixels() == drawn_size_) return;
    if (changed) {
        const SDL_Rect block{changed->x0, changed->y0, changed->x1 - changed->x0, changed->y1 - changed->y0};
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(changed->y0) * handheld.width + changed->x0;
        SDL_UpdateTexture(picture_.get(), &block, handheld.pixels + first, handheld.width * 4);
    }
    draw();
}

void WindowView::redraw() { draw(); }

void WindowView::set_overlay(const Canvas* overlay)
{
    overlay_shown_ = overlay != nullptr;
    if (overlay) SDL_UpdateTexture(overlay_.get(), nullptr, overlay->pixels, overlay->width * 4);
}

void WindowView::set_layout(const LayoutChoice& layout)
{
    const bool other_size = layout_size(layout) != layout_size(layout_);
    const bool free_to_resize = !fullscreen() && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) == 0;
    const PixelRect now = window_rect(window_.get());
    const int scale_shown = fitting_whole_scale(layout_, {now.width, now.height});
    layout_ = layout;
    if (other_size && free_to_resize) fit_to_display(now, fixed_scale_ ? std::optional(scale_shown) : std::nullopt);
}

void WindowView::fit_to_display(const PixelRect& around, std::optional<int> whole_scale)
{
    const PixelSize one = layout_size(layout_);
    const auto times = [&](int scale) { return PixelSize{one.width * scale, one.height * scale}; };
    const WindowBorders borders = borders_of(window_.get());
    const auto usable = usable_area_of(window_.get());
    if (!usable) {  // SDL cannot tell: where it was, at the scale asked
        const PixelSize size = times(whole_scale.value_or(1));
        set_window_rect(window_.get(), {around.x, around.y, size.width, size.height});
        return;
    }
    const PixelSize size = whole_scale ? times(std::min(*whole_scale, fitting_scale(layout_, *usable, borders)))
                                       : fitting_size(layout_, *usable, borders);
    set_window_rect(window_.get(), recentred_window(around, size, *usable, borders));
}

void WindowView::toggle_fullscreen()
{
    if (covering_) {
        uncover_display();
    } else if (fullscreen()) {
        SDL_SetWindowFullscreen(window_.get(), 0);
        leave_fullscreen(before_fullscreen_);
    } else {
        maximised_under_fullscreen_ = maximised();
        before_fullscreen_ = window_rect(window_.get());
        enter_fullscreen();
    }
}

// Back from fullscreen: maximised again, or the largest window that fits, where it was (a
// --scale run's window as it was).
void WindowView::leave_fullscreen(const PixelRect& windowed)
{
    if (maximised_under_fullscreen_) {
        SDL_MaximizeWindow(window_.get());
    } else if (fixed_scale_) {
        set_window_rect(window_.get(), windowed);
    } else {
        fit_to_display(windowed, std::nullopt);
    }
    maximised_under_fullscreen_ = false;
}

bool WindowView::maximised() const
{
    if (fullscreen()) return maximised_under_fullscreen_;
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) != 0;
}

void WindowView::enter_fullscreen()
{
    if (window_manager_present(window_.get())) {
        SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        cover_display();
    }
}

// Without a window manager, fullscreen is a window without borders over the whole display.
void WindowView::cover_display()
{
    SDL_Window* window = window_.get();
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) return;
    SDL_Rect windowed{};
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    covering_ = windowed;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
}

void WindowView::uncover_display()
{
    SDL_Window* window = window_.get();
    const SDL_Rect windowed = *covering_;
    covering_.reset();
    SDL_SetWindowBordered(window, SDL_TRUE);
    leave_fullscreen({windowed.x, windowed.y, windowed.w, windowed.h});
}

bool WindowView::fullscreen() const
{
    if (covering_) return true;
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

WindowPlace WindowView::start_place() const
{
    return {{start_rect_.x - start_borders_.left, start_rect_.y - start_borders_.top},
            {start_rect_.width, start_rect_.height}};
}

std::optional<WindowPlace> WindowView::windowed_place() const
{
    constexpr Uint32 not_as_placed = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                                     SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    if (covering_ || (SDL_GetWindowFlags(window_.get()) & not_as_placed) != 0) return std::nullopt;
    const PixelRect rect = window_rect(window_.get());
    const WindowBorders borders = borders_of(window_.get());
    return WindowPlace{{rect.x - borders.left, rect.y - borders.top}, {rect.width, rect.height}};
}

PointerView WindowView::pointer_view() const
{
    const PixelSize output = output_pixels();
    return {place_screens(layout_, output), window_units(), output};
}

PixelSize WindowView::window_units() const
{
    PixelSize size;
    SDL_GetWindowSize(window_.get(), &size.width, &size.height);
    return size;
}

PixelSize WindowView::output_pixels() const
{
    PixelSize size;
    if (SDL_GetRendererOutputSize(renderer_.get(), &size.width, &size.height) != 0) return window_units();
    return size;
}

void WindowView::draw()
{
    SDL_Renderer* renderer = renderer_.get();
    const PixelSize output = output_pixels();
    drawn_size_ = output;
    const ScreenPlacement placement = place_screens(layout_, output);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const PictureSource source = picture_source(placement);
    if (placement.top) {
        const SDL_Rect target = sdl_rect(*placement.top);
        const SDL_Rect from = times(top_on_canvas, source.factor);
        SDL_RenderCopy(renderer, source.texture, &from, &target);
    }
    if (placement.bottom) {
        const SDL_Rect target = sdl_rect(*placement.bottom);
        const SDL_Rect from = times(bottom_on_canvas, source.factor);
        SDL_RenderCopy(renderer, source.texture, &from, &target);
        if (pointer_) draw_stylus_pointer(renderer, *placement.bottom, *pointer_);
    }
    if (notice_shown_) draw_notice(placement);
    if (overlay_shown_) draw_overlay(output);
    SDL_RenderPresent(renderer);
    pointer_moved_ = false;
}

WindowView::PictureSource WindowView::picture_source(const ScreenPlacement& placement)
{
    SDL_Texture* picture = picture_.get();
    const bool crisp = layout_.scale == ScaleMode::crisp_whole;
    SDL_SetTextureScaleMode(picture, crisp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (layout_.scale != ScaleMode::sharp_fill) return {picture, 1};
    const int factor = sharp_factor_of(placement);
    if (factor <= 1) return {picture, 1};
    if (placement.area.width == layout_size(layout_).width * factor) {
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);  // a whole scale already: crisp as it is
        return {picture, 1};
    }
    SDL_Texture* scaled = sharp_.scaled(renderer_.get(), picture, factor);
    if (!scaled) return {picture, 1};  // no drawing into textures here: smooth instead
    return {scaled, factor};
}

void WindowView::set_notice(const Canvas* notice)
{
    notice_shown_ = false;
    if (!notice) return;
    if (!notice_) {
        notice_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING,
                                        overlay_width, notice_height));
        if (!notice_) return;  // no notices then; standard error still has them
        SDL_SetTextureBlendMode(notice_.get(), SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(notice_.get(), nullptr, notice->pixels, notice->width * 4);
    notice_shown_ = true;
}

// Across the top of what the layout shows, as wide as it, keeping the strip's proportions.
void WindowView::draw_notice(const ScreenPlacement& placement)
{
    const PixelRect& area = placement.area;
    const int height = std::max(1, area.width * notice_height / overlay_width);
    const SDL_Rect target{area.x, area.y, area.width, height};
    SDL_SetTextureScaleMode(notice_.get(), SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_.get(), notice_.get(), nullptr, &target);
}

void WindowView::draw_overlay(PixelSize output)
{
    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, dim_alpha);
    SDL_RenderFillRect(renderer, nullptr);
    // As large as the window allows, like the notice: whole steps would leave the help at 1x in
    // a window of 1.9x.
    const SDL_Rect target = sdl_rect(fit_centred({overlay_width, overlay_height}, output, false));
    SDL_SetTextureScaleMode(overlay_.get(), SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, overlay_.get(), nullptr, &target);
}

}  // namespace platform
