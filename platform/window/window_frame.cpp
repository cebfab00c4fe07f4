// Displays, borders and the window's rectangle from SDL; the first place from window_place.
#include "window/window_frame.hpp"

#include <array>

#include "window/window_manager.hpp"

namespace platform {
namespace {

// Turns SDL's rectangles, display list and border sizes into plain values, and works out from them
// where the window first goes. display_areas() and settled_borders() give the kind of values
// start_rect() takes; start_rect() makes no SDL call itself, so its result rests on its arguments.
// window_rect() and set_window_rect() deal in the window's inside, while a kept position is the
// outer corner of the frame. No state is held between calls.
PixelRect pixel_rect(const SDL_Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

PixelSize times(PixelSize size, int factor) { return {size.width * factor, size.height * factor}; }

// Peeks, so the events stay queued for the host's own loop. At most the first 64 window events in
// the queue are looked at.
bool exposed(Uint32 window_id)
{
    std::array<SDL_Event, 64> events{};
    const int count =
        SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        const SDL_WindowEvent& event = events[i].window;
        if (event.windowID == window_id && event.event == SDL_WINDOWEVENT_EXPOSED) return true;
    }
    return false;
}

}  // namespace

std::vector<DisplayArea> display_areas()
{
    std::vector<DisplayArea> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds{};
        // A display without bounds is left out, so an index into the result need not be SDL's
        // display index.
        if (SDL_GetDisplayBounds(index, &bounds) != 0) continue;
        SDL_Rect usable = bounds;
        if (SDL_GetDisplayUsableBounds(index, &usable) != 0) usable = bounds;
        displays.push_back({pixel_rect(bounds), pixel_rect(usable)});
    }
    return displays;
}

std::optional<PixelRect> usable_area_of(SDL_Window* window)
{
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
    return pixel_rect(usable);
}

WindowBorders borders_of(SDL_Window* window)
{
    WindowBorders borders;
    // On failure zero borders are returned, not whatever the call may have written.
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) return {};
    return borders;
}

WindowBorders settled_borders(SDL_Window* window)
{
    // Without a window manager there are none to wait for.
    if (!window_manager_present(window)) return {};
    // A window manager has named its borders by the time the window is first exposed; a moment
    // after that without any, there is none.
    constexpr Uint64 most_milliseconds = 200;
    constexpr Uint64 after_exposed_milliseconds = 20;
    const Uint32 id = SDL_GetWindowID(window);
    const Uint64 start = SDL_GetTicks64();
    std::optional<Uint64> exposed_at;
    while (true) {
        SDL_PumpEvents();
        const WindowBorders borders = borders_of(window);
        const Uint64 now = SDL_GetTicks64();
        // Remembers the first sighting only. Exposed 30 ms after the start and still without
        // borders, the wait ends at about 50 ms; never exposed, it ends at 200 ms.
        if (!exposed_at && exposed(id)) exposed_at = now;
        if (borders != WindowBorders{} || now - start >= most_milliseconds) return borders;
        if (exposed_at && now - *exposed_at >= after_exposed_milliseconds) return borders;
        SDL_Delay(1);
    }
}

PixelRect window_rect(SDL_Window* window)
{
    PixelRect rect;
    SDL_GetWindowPosition(window, &rect.x, &rect.y);
    SDL_GetWindowSize(window, &rect.width, &rect.height);
    return rect;
}

void set_window_rect(SDL_Window* window, const PixelRect& rect)
{
    const PixelRect now = window_rect(window);
    // Size and position are compared apart, so a window that only moves gets no resize request.
    if (now.width != rect.width || now.height != rect.height) SDL_SetWindowSize(window, rect.width, rect.height);
    if (now.x != rect.x || now.y != rect.y) SDL_SetWindowPosition(window, rect.x, rect.y);
}

PixelRect start_rect(const KeptSettings& start, std::optional<int> scale, std::span<const DisplayArea> displays,
                     const WindowBorders& borders)
{
    const PixelSize one = layout_size(start.layout);
    // A kept size wins over `scale`. Without one, a layout of 400 by 480 at scale 2 asks for 800
    // by 960.
    const PixelSize asked = start.size.value_or(times(one, scale.value_or(1)));
    std::optional<std::size_t> display;
    if (start.position) {
        // A kept position of (100, 50) with borders of 4 on the left and 30 on top puts the inside
        // at (104, 80).
        const PixelRect inside{start.position->x + borders.left, start.position->y + borders.top, asked.width,
                               asked.height};
        display = display_holding(frame_around(inside, borders), displays);
    }
    if (displays.empty()) {  // SDL cannot tell: as asked, at 1x without a size
        const WindowPosition at = start.position.value_or(WindowPosition{});
        return {at.x + borders.left, at.y + borders.top, asked.width, asked.height};
    }
    const PixelRect& usable = displays[display.value_or(0)].usable;
    const PixelSize size = start.size || scale ? asked : fitting_size(start.layout, usable, borders);
    // The position is dropped when no display holds the frame, even if one was kept.
    return placed_window(size, display ? start.position : std::nullopt, usable, borders, !scale);
}

}  // namespace platform
