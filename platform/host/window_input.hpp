// The keyboard and the mouse standing in for the buttons and the stylus.
//   A B X Y L R keys: those buttons; arrow keys: the D-pad; Enter: START; Backspace or Escape: SELECT.
//   Left mouse button on the bottom screen: the stylus (points in bottom-screen pixels).
// A press stays held until a sample has seen it, so a click quicker than a frame is not lost.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "system/host.hpp"

namespace platform {

class WindowInput {
public:
    // Keyboard, mouse and focus events; mouse points in handheld-canvas pixels (400 x 480).
    void handle(const SDL_Event& event);
    // Every key and the stylus are up at once (focus lost, window minimised).
    void release_all();
    // What is held now; a press released since the last sample counts this once, then ends.
    InputSample sample();

    static constexpr int mapped_key_count = 14;

private:
    // A key or the stylus: down from its press until its release, and until a sample has seen it.
    class Control {
    public:
        void press();
        void release();
        void let_go();
        bool down() const { return down_; }
        // Down and not yet released.
        bool held() const { return down_ && !release_pending_; }
        // Called after each sample.
        void sampled();

    private:
        bool down_ = false;
        bool seen_ = true;
        bool release_pending_ = false;
    };

    void press_stylus(int x, int y);
    void move_stylus(int x, int y);
    void set_key(SDL_Keycode key, bool down);

    std::array<Control, mapped_key_count> keys_{};  // by entry of the key map
    Control stylus_;
    std::uint16_t touch_x_ = 0;
    std::uint16_t touch_y_ = 0;
};

}  // namespace platform
