// The message laid out in lines on the handheld canvas, in a window of its own.
#include "window/message_window.hpp"

#include <SDL.h>

#include <string>
#include <vector>

#include "host/handheld_canvas.hpp"
#include "host/host_error.hpp"
#include "host/no_display_error.hpp"
#include "render/canvas.hpp"
#include "text/text.hpp"
#include "window/window_view.hpp"

namespace platform {
namespace {

constexpr unsigned text_size = 8;
constexpr int margin = 12;
constexpr int line_step = 12;
constexpr std::uint32_t ink = 0xFFFFFFFF;
constexpr std::uint32_t faint_ink = 0x9A9AB0FF;

// The words of `text` in lines no wider than `width`; a word wider than that has a line of its own.
std::vector<std::string> wrapped(sftd_font& font, std::string_view text, int width)
{
    std::vector<std::string> lines{""};
    while (!text.empty()) {
        const auto space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        std::string longer = lines.back().empty() ? std::string(word) : lines.back() + ' ' + std::string(word);
        if (!lines.back().empty() && text_width(font, text_size, longer) > width) {
            lines.emplace_back(word);
        } else {
            lines.back() = std::move(longer);
        }
    }
    return lines;
}

void draw_message(Canvas& canvas, std::string_view message, std::span<const unsigned char> font_bytes)
{
    if (font_bytes.empty() || sftd_init() != 0) return;
    sftd_font* font = sftd_load_font_mem(font_bytes.data(), static_cast<unsigned>(font_bytes.size()));
    if (font == nullptr) return;
    int y = margin;
    for (const auto& line : wrapped(*font, message, canvas.width - 2 * margin)) {
        draw_text(canvas, *font, margin, y, ink, text_size, line);
        y += line_step;
    }
    draw_text(canvas, *font, margin, y + line_step, faint_ink, text_size, "Close this window or press a key.");
    sftd_free_font(font);
    sftd_fini();
}

bool dismissed(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
        return true;
    case SDL_WINDOWEVENT:
        return event.window.event == SDL_WINDOWEVENT_CLOSE;
    default:
        return false;
    }
}

}  // namespace

void show_message_window(std::string_view message, std::span<const unsigned char> font)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");  // Ctrl+C in a terminal still ends it
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    try {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(handheld_width) * handheld_height, handheld_black);
        Canvas canvas{pixels.data(), handheld_width, handheld_height};
        draw_message(canvas, message, font);
        WindowView view(KeptSettings{}, std::nullopt);  // as large as fits the display
        view.show(canvas, std::nullopt);                // the whole canvas: the view has shown nothing yet
        SDL_Event event;
        while (SDL_WaitEvent(&event) && !dismissed(event)) {
            if (event.type == SDL_WINDOWEVENT) view.redraw();
        }
    } catch (const NoDisplayError&) {
    } catch (const HostError&) {
    }
    SDL_Quit();
}

}  // namespace platform
