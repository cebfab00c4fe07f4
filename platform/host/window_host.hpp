// The handheld in a window (SDL2): both screens as one 400 x 480 picture, scaled by a whole factor,
// the keyboard and the mouse for the buttons and the stylus, passes paced to a steady rate.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/frame_pacer.hpp"
#include "host/handheld_canvas.hpp"
#include "host/host_error.hpp"
#include "host/run_plan.hpp"
#include "host/window_input.hpp"
#include "system/host.hpp"

namespace platform {

// There is no display to open a window on (SDL's video does not start).
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    int scale = 2;                                          // window pixels per handheld pixel
    int fps = 60;                                           // passes per second, 0 = unpaced
    std::optional<std::uint64_t> frame_limit{};               // close after this many passes
    std::optional<std::vector<InputSample>> script_frames{};  // played instead of keyboard and mouse
};

class WindowHost final : public Host {
public:
    // Opens the window; throws NoDisplayError without a display, HostError
    // when the window cannot be drawn into.
    explicit WindowHost(const WindowSettings& settings);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Paces the pass, then handles the window's events. While the window is minimised it waits
    // (the handheld asleep); closing the window ends the run.
    bool keep_running() override;
    InputSample sample_input() override;
    void present(const Canvas& top, const Canvas& bottom) override;

    // The window itself, for tests that send it events or look at its size.
    SDL_Window* sdl_window() const { return window_.get(); }

private:
    struct SdlDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    void open_window(int scale);
    void wait_for_next_pass();
    void handle_pending_events();
    void handle(const SDL_Event& event);
    void sleep_while_minimised();

    RunPlan plan_;
    FramePacer pacer_;
    WindowInput input_;
    HandheldCanvas handheld_;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
    std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
    bool closed_ = false;
    bool minimised_ = false;
};

}  // namespace platform
