// What the window draws over the game by itself: the help (F1: how to play, then the keys and
// buttons), the PAUSED hint and the quit question, in the game's pixel font, on a canvas of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "render/canvas.hpp"
#include "sftd.h"
#include "window/key_config.hpp"

namespace platform {

// The pages of the F1 help, in the order F1 turns them.
enum class HelpPage {
    how_to_play,  // the rules (host/how_to_play.hpp)
    keys,         // the key and button guide
};

// What the overlay shows; nothing of it: no overlay.
struct OverlayContent {
    std::optional<HelpPage> help{};  // the F1 help
    bool paused = false;             // the PAUSED hint
    bool quit_question = false;      // "Quit TESSERAVOLTIX?", over the rest
};

class WindowOverlay {
public:
    // `font` holds a TrueType font and must outlive the overlay; without one the guide and the
    // hint are drawn as boxes without text. `config_folder` is named at the guide's foot.
    WindowOverlay(std::span<const unsigned char> font, KeyConfig keys,
                  std::optional<std::filesystem::path> config_folder);
    ~WindowOverlay();
    WindowOverlay(const WindowOverlay&) = delete;
    WindowOverlay& operator=(const WindowOverlay&) = delete;

    // The overlay for that state, or null when there is nothing to show. Valid until the next call.
    const Canvas* draw(const OverlayContent& content);
    // A notice line on a strip of its own (overlay_width x notice_height). Valid until the next call.
    const Canvas& draw_notice(std::string_view text);

private:
    sftd_font* font();
    void draw_how_to_play();
    void draw_guide();
    // The help page's frame, its title and what closes or turns it.
    void draw_help_frame(std::string_view heading_text, std::string_view keys_text);
    void draw_paused_hint(bool below_guide);
    void draw_quit_question();
    // A framed box w x h in the middle of the overlay; returns its top-left corner's x and y.
    std::pair<int, int> centred_box(int w, int h);
    // A line centred in the overlay's width at y.
    void write_centred(int y, std::uint32_t colour, unsigned size, std::string_view text);
    void write(int x, int y, std::uint32_t colour, int width, std::string_view text);
    void write_on(Canvas& canvas, int x, int y, std::uint32_t colour, int width, std::string_view text);

    std::span<const unsigned char> font_bytes_;
    sftd_font* font_ = nullptr;
    bool font_tried_ = false;
    KeyConfig keys_;
    std::optional<std::filesystem::path> config_folder_;
    std::vector<std::uint32_t> pixels_;
    Canvas canvas_;
    std::vector<std::uint32_t> notice_pixels_;
    Canvas notice_;
};

}  // namespace platform
