// The device a game runs on: the window, the headless player, or a test. The system services
// (hid, apt, the buffer swap) ask the installed host once per frame; nothing else does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// An image of one screen (render/canvas.hpp): the system services only hand it on.
struct Canvas;

// What the buttons and the stylus are doing at one sample.
struct InputSample {
    std::uint32_t keys = 0;     // KEY_* bits held, KEY_TOUCH while the stylus is down
    std::uint16_t touch_x = 0;  // bottom-screen pixels, meaningful while KEY_TOUCH is set
    std::uint16_t touch_y = 0;

    friend bool operator==(const InputSample&, const InputSample&) = default;
};

class Host {
public:
    virtual ~Host() = default;
    // aptMainLoop(): false ends the game. May block while the application is suspended.
    virtual bool keep_running() = 0;
    // hidScanInput(): the state of the buttons and the stylus now.
    virtual InputSample sample_input() = 0;
    // sf2d_swapbuffers(): the stored images of both screens (400 x 240 and 320 x 240).
    virtual void present(const Canvas& top, const Canvas& bottom) = 0;
    // After the game has returned: writes what the host keeps of the run (the window's
    // recording); throws HostError when it cannot.
    virtual void finish() {}
    // Why the run stopped early (a frame that could not be written); none when it did not.
    virtual std::optional<std::string> failure() const { return std::nullopt; }
};

// The host the services talk to; none installed means a host that never runs a frame.
void install_host(Host* host);
Host& current_host();

}  // namespace platform
