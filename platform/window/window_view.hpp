// The window itself (SDL2): the handheld's picture drawn in the chosen layout, letterboxed and
// scaled with crisp pixels, an optional overlay on top, windowed or desktop fullscreen.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "host/handheld_canvas.hpp"
#include "render/canvas.hpp"
#include "window/core/picture_scaler.hpp"
#include "window/core/screen_layout.hpp"
#include "window/core/settings_file.hpp"
#include "window/window_input.hpp"

namespace platform {

inline constexpr int overlay_width = 400;
inline constexpr int overlay_height = 240;
inline constexpr int notice_height = 16;

// A window's frame position and inside size, as settings.ini keeps them.
struct WindowPlace {
    WindowPosition position;
    PixelSize size;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

class WindowView {
public:
    // Opens the window in the layout and place kept (see start_rect: at `scale` times the
    // layout's size, or the kept size, or the largest size whose window, title bar included,
    // fits the display's usable area), maximised if kept so. SDL's video must be running.
    // Throws NoDisplayError when no window opens, HostError when it cannot be drawn into.
    WindowView(const KeptSettings& start, std::optional<int> scale);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Draws the 400 x 480 handheld canvas (top screen above, bottom at (40, 240)), which must
    // stay alive until the next show: scales only the window's pixels that show the block
    // `changed` since the last show and presents those at once; with nothing changed, nothing
    // is scaled or presented. After a resize, a new layout or scale mode, new textures, and
    // while an overlay shows, the whole window is drawn.
    void show(const Canvas& handheld, std::optional<CanvasArea> changed);
    // Draws the last picture again, whole (after a resize, with a new overlay or layout).
    void redraw();
    // The renderer lost its textures or their contents: they are made again, the next show draws
    // the whole picture, and the overlay and the notice are none until set again.
    void renew_textures();
    // An overlay_width x overlay_height canvas drawn over a dimmed window; null for none.
    // Pixels with alpha 0 show the dimmed picture.
    void set_overlay(const Canvas* overlay);
    // An overlay_width x notice_height strip drawn over the top of the picture; null for none.
    void set_notice(const Canvas* notice);
    // The stylus pointer drawn over the bottom screen at that bottom-screen pixel; none: not drawn.
    void set_pointer(std::optional<TouchPoint> pointer)
    {
        pointer_moved_ = pointer_moved_ || pointer != pointer_;
        pointer_ = pointer;
    }

    const LayoutChoice& layout() const { return layout_; }
    // Takes the new layout; a window that is neither fullscreen nor maximised becomes the
    // largest of the new layout's shape that fits its display (fitting_size; with --scale, the
    // new layout at the scale shown, or less where that does not fit), its centre kept.
    void set_layout(const LayoutChoice& layout);
    // Leaving fullscreen, the window is maximised again if it was, else it becomes the largest
    // that fits, centred where it was (with --scale, the window it was).
    void toggle_fullscreen();
    bool fullscreen() const;
    // Maximised by the window manager (while fullscreen: whether it was, and will be again).
    bool maximised() const;

    // Where the window was put when it opened.
    WindowPlace start_place() const;
    // Where it is now; none while it is fullscreen, maximised, minimised or hidden.
    std::optional<WindowPlace> windowed_place() const;

    // Where the screens are now, for the mouse.
    PointerView pointer_view() const;
    SDL_Window* sdl_window() const { return window_.get(); }

private:
    struct SdlDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    // Where the scaled picture goes: straight into the window's own image where SDL's software
    // renderer draws into it (then only the changed rectangles are sent to the display), else
    // into a streaming texture of the window's size (a sub-rectangle updated, drawn in one copy).
    enum class Target { window_surface, frame_texture };

    void make_textures();
    PixelSize window_units() const;
    PixelSize output_pixels() const;
    bool view_changed(PixelSize output) const;
    void draw_all();
    void draw_blocks(std::vector<PixelRect> rects);
    std::optional<WindowPixels> lock(const PixelRect& bounds);
    void unlock();
    void finish(std::vector<PixelRect> rects, bool whole, bool notice_covered);
    static PixelRect notice_strip(const ScreenPlacement& placement);
    void draw_overlay(PixelSize output);
    void draw_notice(const ScreenPlacement& placement);
    void enter_fullscreen();
    void leave_fullscreen(const PixelRect& windowed);
    // The layout's window centred where `around` is, as large as fits its display, or at
    // `whole_scale` where that fits.
    void fit_to_display(const PixelRect& around, std::optional<int> whole_scale);
    void cover_display();
    void uncover_display();

    LayoutChoice layout_;
    bool fixed_scale_ = false;  // --scale: layouts keep the scale shown, fullscreen gives the window back
    PixelRect start_rect_;      // the window's inside when it opened
    WindowBorders start_borders_;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
    Target target_ = Target::frame_texture;
    std::unique_ptr<SDL_Texture, SdlDeleter> frame_;  // frame_texture: the window's picture
    PixelSize frame_size_;
    SDL_Surface* locked_surface_ = nullptr;
    std::unique_ptr<SDL_Texture, SdlDeleter> overlay_;
    std::unique_ptr<SDL_Texture, SdlDeleter> notice_;
    bool notice_shown_ = false;
    PictureScaler scaler_;
    const Canvas* shown_ = nullptr;  // the handheld canvas last shown
    bool overlay_shown_ = false;
    bool picture_stale_ = true;  // the window holds nothing shown yet
    std::optional<TouchPoint> pointer_;
    bool pointer_moved_ = false;              // since the last draw: the next show draws even an equal picture
    std::optional<PixelRect> pointer_drawn_;  // window_surface: the pointer's pixels in the window's image
    PixelSize drawn_size_;                    // the output's size at the last whole draw
    ScreenPlacement drawn_placement_;         // and the screens' places then
    ScaleMode drawn_mode_ = ScaleMode::crisp_whole;
    std::optional<SDL_Rect> covering_;  // fullscreen without a window manager: the windowed place
    PixelRect before_fullscreen_;       // fullscreen with a window manager: the windowed place
    bool maximised_under_fullscreen_ = false;
};

}  // namespace platform
