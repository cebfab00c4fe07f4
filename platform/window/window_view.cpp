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
// Out of 255, as the black drawn over the picture by draw_overlay: a white channel of 255 comes
// out at about 255 - 160 = 95.
constexpr Uint8 dim_alpha = 160;

std::string sdl_error(const std::string& what) { return what + ": " + SDL_GetError(); }

SDL_Rect sdl_rect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// Where a renderer draws into the window's own image in a form the scaler writes.
bool draws_into_window_surface(SDL_Renderer* renderer, SDL_Window* window)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (SDL_strcasecmp(info.name, "software") != 0) return false;
    // The surface is the window's own image, and its pixel format decides the answer along with
    // the renderer's name. A failed query at any step answers false, which leaves the frame
    // texture as the target.
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return false;
    // Both formats hold 32-bit pixels with red, green and blue in the same bits as the RGB888
    // frame texture, so the scaler can write either target the same way.
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The smallest rectangle around all of them. The list must not be empty, since its front is read
// first. {10, 20, 30, 40} and {50, 0, 10, 10} give corners (10, 0) and (60, 60), so {10, 0, 50,
// 60}.
PixelRect bounding(const std::vector<PixelRect>& rects)
{
    int x0 = rects.front().x, y0 = rects.front().y;
    int x1 = x0 + rects.front().width, y1 = y0 + rects.front().height;
    for (const PixelRect& rect : rects) {
        x0 = std::min(x0, rect.x);
        y0 = std::min(y0, rect.y);
        x1 = std::max(x1, rect.x + rect.width);
        y1 = std::max(y1, rect.y + rect.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The rectangles inside the window, none left empty.
std::vector<PixelRect> clipped(const std::vector<PixelRect>& rects, PixelSize output)
{
    std::vector<PixelRect> inside;
    for (const PixelRect& rect : rects)
        if (const auto part = intersection(rect, {0, 0, output.width, output.height})) inside.push_back(*part);
    return inside;
}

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
    // SDL reads this hint when a texture is created, so it has to be set before make_textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: the overlay's pixels crisp
    // Chosen once, here, from the renderer that was really made; lock, unlock, draw_blocks and
    // finish all branch on it.
    target_ =
        draws_into_window_surface(renderer_.get(), window_.get()) ? Target::window_surface : Target::frame_texture;
    make_textures();
    // After the renderer, which may have made the window anew for its driver: the window
    // manager's borders are those of the window that stays; and whether a window manager makes
    // it fullscreen can only be asked once there is a window.
    if (start.fullscreen) {
        maximised_under_fullscreen_ = start.maximised;
        // The window has never been shown at this place, but leaving fullscreen needs a windowed
        // rectangle to go back to.
        before_fullscreen_ = start_rect_;
        enter_fullscreen();
    } else {
        // The real borders are known only now, so the place is worked out a second time with them
        // and the window moved there. start_place later subtracts the same borders.
        start_borders_ = settled_borders(window_.get());
        start_rect_ = start_rect(start, wanted_scale, displays, start_borders_);
        set_window_rect(window_.get(), start_rect_);
        if (start.maximised) SDL_MaximizeWindow(window_.get());
    }
}

void WindowView::make_textures()
{
    frame_.reset();  // made at the window's size by the next whole draw
    frame_size_ = {};
    overlay_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING,
                                     overlay_width, overlay_height));
    if (!overlay_) throw HostError(sdl_error("cannot make the screen textures"));
    SDL_SetTextureBlendMode(overlay_.get(), SDL_BLENDMODE_BLEND);
}

void WindowView::renew_textures()
{
    // Dropped and not made again here: set_notice creates the texture when it finds none. Both
    // shown flags fall because the new textures hold no picture yet, and drawing them would blend
    // undefined pixels.
    notice_.reset();
    notice_shown_ = false;
    overlay_shown_ = false;
    make_textures();
    picture_stale_ = true;
}

WindowView::~WindowView()
{
    // Made while the window still exists, because it takes the X display from it. As a local it is
    // destroyed at the end of this body, after the resets below. Left to the members' own
    // destructors, the window would go only after the wait was over.
    const XAnswersAwaited answers(window_.get());  // once the window is destroyed
    // Textures go before their renderer: SDL_DestroyRenderer frees the textures it still has, and
    // the pointers here would then free them a second time.
    notice_.reset();
    overlay_.reset();
    frame_.reset();
    renderer_.reset();
    window_.reset();
}

void WindowView::show(const Canvas& handheld, std::optional<CanvasArea> changed)
{
    // Kept as a bare pointer for redraw, which may come at any time before the next show.
    shown_ = &handheld;
    const PixelSize output = output_pixels();
    // A size that changed without an event saying so is drawn anew too.
    if (picture_stale_ || view_changed(output) || overlay_shown_) {
        // An overlay forces whole draws because its dimming is blended over everything, and a
        // block scaled alone would stand out undimmed. With an overlay up and nothing changed,
        // nothing is drawn.
        if (picture_stale_ || changed || pointer_moved_ || view_changed(output)) draw_all();
        return;
    }
    if (!changed && !pointer_moved_) return;
    // A pointer that moved over an equal picture gives an empty list: draw_blocks then adds the
    // place it left, and finish the place it reached.
    draw_blocks(changed ? scaler_.affected(*changed) : std::vector<PixelRect>{});
}

void WindowView::redraw()
{
    // Before the first show there is no canvas, and draw_all would follow a null pointer.
    if (shown_) draw_all();
}

void WindowView::set_overlay(const Canvas* overlay)
{
    // Nothing is drawn here. After a null overlay, a show without changes leaves the old one on
    // the display, so redraw has to follow. The row length passed below is in bytes: 400 pixels of
    // 4 bytes are 1600.
    overlay_shown_ = overlay != nullptr;
    if (overlay) SDL_UpdateTexture(overlay_.get(), nullptr, overlay->pixels, overlay->width * 4);
}

void WindowView::set_layout(const LayoutChoice& layout)
{
    const bool other_size = layout_size(layout) != layout_size(layout_);
    const bool free_to_resize = !fullscreen() && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) == 0;
    const PixelRect now = window_rect(window_.get());
    // Measured with the old layout, before layout_ is replaced: the window still has the old
    // layout's shape, and the new one would give another scale.
    const int scale_shown = fitting_whole_scale(layout_, {now.width, now.height});
    layout_ = layout;
    if (other_size && free_to_resize) fit_to_display(now, fixed_scale_ ? std::optional(scale_shown) : std::nullopt);
}

void WindowView::fit_to_display(const PixelRect& around, std::optional<int> whole_scale)
{
    const PixelSize one = layout_size(layout_);
    // A 400 x 480 layout at scale 2 becomes 800 x 960.
    const auto times = [&](int scale) { return PixelSize{one.width * scale, one.height * scale}; };
    const WindowBorders borders = borders_of(window_.get());
    const auto usable = usable_area_of(window_.get());
    if (!usable) {  // SDL cannot tell: where it was, at the scale asked
        const PixelSize size = times(whole_scale.value_or(1));
        set_window_rect(window_.get(), {around.x, around.y, size.width, size.height});
        return;
    }
    // A wanted scale is an upper limit: 3 asked where 2 fits gives 2. Without one, fitting_size
    // chooses the size from the usable area and the borders.
    const PixelSize size = whole_scale ? times(std::min(*whole_scale, fitting_scale(layout_, *usable, borders)))
                                       : fitting_size(layout_, *usable, borders);
    set_window_rect(window_.get(), recentred_window(around, size, *usable, borders));
}

void WindowView::toggle_fullscreen()
{
    // Asked first, because fullscreen() is true for a covering window too, while SDL itself knows
    // of no fullscreen state to leave there.
    if (covering_) {
        uncover_display();
    } else if (fullscreen()) {
        SDL_SetWindowFullscreen(window_.get(), 0);
        leave_fullscreen(before_fullscreen_);
    } else {
        // Both are read before entering: once fullscreen, maximised() returns this very flag, and
        // the window's rectangle is the display's. cover_display keeps its own copy of the
        // rectangle in covering_.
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
    // Cleared last, as the choice above reads it; the next toggle sets it afresh.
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
    // SDL gives a negative index when it cannot tell the display, and the first one is taken then.
    // When the bounds are unknown too, covering_ stays empty and the window is left as it was.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) return;
    SDL_Rect windowed{};
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    // Both the place to return to and the mark that the window covers the display: fullscreen(),
    // toggle_fullscreen() and windowed_place() test whether it is set.
    covering_ = windowed;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
}

void WindowView::uncover_display()
{
    SDL_Window* window = window_.get();
    // Copied before the reset, which ends the fullscreen state. The borders come back before
    // leave_fullscreen, since fit_to_display measures them when it chooses the size.
    const SDL_Rect windowed = *covering_;
    covering_.reset();
    SDL_SetWindowBordered(window, SDL_TRUE);
    leave_fullscreen({windowed.x, windowed.y, windowed.w, windowed.h});
}

bool WindowView::fullscreen() const
{
    if (covering_) return true;
    // The desktop flag is made of more than one bit and includes SDL_WINDOW_FULLSCREEN, so the
    // whole mask is compared; a test for non-zero would also accept exclusive fullscreen.
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

WindowPlace WindowView::start_place() const
{
    // From the inside's corner to the frame's: an inside at (105, 130) with borders of 5 at the
    // left and 30 at the top gives (100, 100). The size stays that of the inside.
    return {{start_rect_.x - start_borders_.left, start_rect_.y - start_borders_.top},
            {start_rect_.width, start_rect_.height}};
}

std::optional<WindowPlace> WindowView::windowed_place() const
{
    constexpr Uint32 not_as_placed = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                                     SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    // covering_ is tested apart from the flags, because SDL sees a covering window as an ordinary
    // one and its display-sized rectangle would pass for a chosen place.
    if (covering_ || (SDL_GetWindowFlags(window_.get()) & not_as_placed) != 0) return std::nullopt;
    const PixelRect rect = window_rect(window_.get());
    const WindowBorders borders = borders_of(window_.get());
    return WindowPlace{{rect.x - borders.left, rect.y - borders.top}, {rect.width, rect.height}};
}

PointerView WindowView::pointer_view() const
{
    const PixelSize output = output_pixels();
    // Both sizes are given because they can differ on a high-density display: a window of 800 x
    // 960 units may have 1600 x 1920 pixels, and the screens are placed in pixels.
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

bool WindowView::view_changed(PixelSize output) const
{
    // Compares with what draw_all recorded. The scale mode is compared too, since another mode can
    // scale the pixels differently within equal places.
    return output != drawn_size_ || layout_.scale != drawn_mode_ || place_screens(layout_, output) != drawn_placement_;
}

void WindowView::draw_all()
{
    const PixelSize output = output_pixels();
    // With no pixels to draw into, picture_stale_ keeps its value, so a picture still owed is
    // drawn by a later show.
    if (output.width <= 0 || output.height <= 0) return;
    picture_stale_ = false;
    // The view is recorded before lock, which compares the window's surface with drawn_size_, and
    // before finish, which places the pointer and the notice by drawn_placement_.
    drawn_size_ = output;
    drawn_mode_ = layout_.scale;
    drawn_placement_ = place_screens(layout_, output);
    scaler_.set_view(drawn_placement_, drawn_mode_);
    if (target_ == Target::frame_texture && (!frame_ || frame_size_ != output)) {
        frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       output.width, output.height));
        // A texture that could not be made leaves an empty size; lock then gives nothing, and the
        // next whole draw tries again.
        frame_size_ = frame_ ? output : PixelSize{};
    }
    const PixelRect whole{0, 0, output.width, output.height};
    if (const auto pixels = lock(whole)) {
        scaler_.clear_bars(*pixels);
        scaler_.scale(*shown_, whole, *pixels);
        unlock();
    }
    pointer_drawn_.reset();  // drawn over
    finish({whole}, true, true);
}

void WindowView::draw_blocks(std::vector<PixelRect> rects)
{
    bool notice_covered = target_ == Target::frame_texture;  // the texture's copy covers it each time
    if (target_ == Target::window_surface) {
        // The pointer is painted into the window's image itself, so the picture below it must be
        // scaled again before it is drawn elsewhere. The frame texture never holds the pointer and
        // needs no such repair.
        if (pointer_drawn_) rects.push_back(*pointer_drawn_);  // what it hid
        // The notice is blended over the picture: where a block reaches it, it is drawn again
        // over its whole strip scaled anew.
        const PixelRect strip = notice_strip(drawn_placement_);
        const auto reaches = [&](const PixelRect& rect) { return intersection(rect, strip).has_value(); };
        if (notice_shown_ && std::any_of(rects.begin(), rects.end(), reaches)) {
            // The entire strip is restored first because blending twice would thicken the notice:
            // a half-transparent pixel drawn over itself covers three quarters.
            rects.push_back(strip);
            notice_covered = true;
        }
    }
    rects = clipped(rects, drawn_size_);
    if (!rects.empty()) {
        // One lock spans all the blocks, and each is then scaled by itself. The check above also
        // keeps bounding from an empty list.
        if (const auto pixels = lock(bounding(rects))) {
            for (const PixelRect& rect : rects) scaler_.scale(*shown_, rect, *pixels);
            unlock();
        }
    }
    // Reached even with no blocks left, so that a moved pointer is still drawn and its flag
    // cleared.
    finish(std::move(rects), false, notice_covered);
}

std::optional<WindowPixels> WindowView::lock(const PixelRect& bounds)
{
    if (target_ == Target::window_surface) {
        // Asked for at each lock and not kept, because a resize makes the earlier surface invalid.
        SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        if (surface == nullptr || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) return std::nullopt;
        if (surface->w != drawn_size_.width || surface->h != drawn_size_.height) {
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            return std::nullopt;  // resized under us: the next show draws it whole
        }
        locked_surface_ = surface;
        // The whole surface is handed over, whatever the bounds. SDL counts a row in bytes and the
        // scaler in 32-bit pixels, so a pitch of 1600 becomes 400.
        return WindowPixels{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
    }
    if (!frame_) return std::nullopt;
    const SDL_Rect area = sdl_rect(bounds);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_.get(), &area, &pixels, &pitch) != 0) return std::nullopt;
    // SDL's pointer is to the top left of the locked area, not of the texture, so the area's
    // corner goes along: with bounds at (100, 50), the first pixel in memory is the window's (100,
    // 50).
    return WindowPixels{
        static_cast<std::uint32_t*>(pixels), frame_size_.width, frame_size_.height, pitch / 4, bounds.x, bounds.y};
}

void WindowView::unlock()
{
    if (target_ == Target::frame_texture) {
        SDL_UnlockTexture(frame_.get());
    } else if (locked_surface_) {
        if (SDL_MUSTLOCK(locked_surface_)) SDL_UnlockSurface(locked_surface_);
        locked_surface_ = nullptr;
    }
}

// What is drawn over the picture (the notice where `notice_covered`), then the picture presented:
// the window's image only where `rects` say, or the frame texture in one copy.
void WindowView::finish(std::vector<PixelRect> rects, bool whole, bool notice_covered)
{
    SDL_Renderer* renderer = renderer_.get();
    const ScreenPlacement& placement = drawn_placement_;
    if (target_ == Target::frame_texture) {
        // The full texture is copied even for a small change, since the renderer's back buffer
        // cannot be relied on after a present. That is why the pointer and the notice are drawn
        // again too.
        if (frame_) SDL_RenderCopy(renderer, frame_.get(), nullptr, nullptr);
    }
    if (pointer_ && placement.bottom) {
        draw_stylus_pointer(renderer, *placement.bottom, *pointer_);
        pointer_drawn_ = stylus_pointer_bounds(*placement.bottom, *pointer_);
        // Added so that the pointer's new pixels are sent to the display along with the blocks.
        rects.push_back(*pointer_drawn_);
    }
    if (notice_covered && notice_shown_) draw_notice(placement);
    if (whole && overlay_shown_) draw_overlay(drawn_size_);
    pointer_moved_ = false;
    if (target_ == Target::frame_texture) {
        SDL_RenderPresent(renderer);
        return;
    }
    // SDL may hold draw calls back in a batch; without the flush, the surface could be presented
    // before they reach it.
    SDL_RenderFlush(renderer);  // the pointer, the notice and the overlay into the window's image
    if (whole) {
        SDL_UpdateWindowSurface(window_.get());
        return;
    }
    std::vector<SDL_Rect> shown;
    // Clipped again, because the pointer's rectangle was added after draw_blocks did so and may
    // reach past the window's edge.
    for (const PixelRect& rect : clipped(rects, drawn_size_)) shown.push_back(sdl_rect(rect));
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_.get(), shown.data(), static_cast<int>(shown.size()));
}

void WindowView::set_notice(const Canvas* notice)
{
    // Off until the new strip is uploaded, so a texture that cannot be made leaves no notice for
    // draw_notice to draw.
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
PixelRect WindowView::notice_strip(const ScreenPlacement& placement)
{
    const PixelRect& area = placement.area;
    // Multiplied before dividing to keep the fraction: a width of 600 gives 600 * 16 / 400 = 24. A
    // width of 10 would give 0, which the lower limit raises to 1.
    return {area.x, area.y, area.width, std::max(1, area.width * notice_height / overlay_width)};
}

void WindowView::draw_notice(const ScreenPlacement& placement)
{
    const SDL_Rect target = sdl_rect(notice_strip(placement));
    SDL_SetTextureScaleMode(notice_.get(), SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_.get(), notice_.get(), nullptr, &target);
}

void WindowView::draw_overlay(PixelSize output)
{
    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, dim_alpha);
    // The null rectangle fills the whole output, bars included. It goes before the overlay's copy,
    // so the help itself is not dimmed.
    SDL_RenderFillRect(renderer, nullptr);
    // As large as the window allows, like the notice: whole steps would leave the help at 1x in
    // a window of 1.9x.
    const SDL_Rect target = sdl_rect(fit_centred({overlay_width, overlay_height}, output, false));
    SDL_SetTextureScaleMode(overlay_.get(), SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, overlay_.get(), nullptr, &target);
}

}  // namespace platform
