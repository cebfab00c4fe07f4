// Laying out the guide and the PAUSED hint on the overlay canvas.
#include "window/window_overlay.hpp"

#include "window/core/settings_file.hpp"

#include <string>

#include "host/how_to_play.hpp"
#include "text/text.hpp"
#include "window/key_guide.hpp"
#include "window/window_view.hpp"

namespace platform {
namespace {

constexpr std::uint32_t transparent = 0x00000000;
constexpr std::uint32_t panel = 0x1C1C24FF;
constexpr std::uint32_t frame = 0x6A6A80FF;
constexpr std::uint32_t title = 0xFFFF00FF;
constexpr std::uint32_t heading = 0x9A9AB0FF;
constexpr std::uint32_t plain = 0xFFFFFFFF;
constexpr unsigned small = 8;
constexpr unsigned large = 16;
constexpr int line_step = 10;
constexpr int margin = 8;
constexpr int keys_column = 112;
constexpr int pad_column = 262;
constexpr int second_key_column = 204;
constexpr int hotkey_width = 80;

void framed_box(Canvas& canvas, int x, int y, int w, int h)
{
    // Fills the whole box with the frame colour and then all but its outermost pixels with the
    // panel, which leaves a border one pixel wide: a 180 x 40 box has a 178 x 38 panel.
    fill_rect(canvas, x, y, w, h, frame);
    fill_rect(canvas, x + 1, y + 1, w - 2, h - 2, panel);
}

// Every character the guide may use, measured at the small size first: a glyph keeps the look of
// the size it is first drawn at, and the small size is the font's own.
void settle_glyphs(sftd_font& font)
{
    std::string every_character;
    for (int code = 32; code < 127; ++code) every_character += static_cast<char>(code);
    // The width is dropped; measuring is done for its effect on the font. It has to happen before
    // anything is drawn at the large size.
    text_width(font, small, every_character);
}

}  // namespace

// Both canvases point into the pixel vectors, so these must never be resized and must stay
// declared ahead of the canvases. This is also why the class can't be copied: a copy's canvases
// would still point at the first object's pixels.
WindowOverlay::WindowOverlay(std::span<const unsigned char> font, KeyConfig keys,
                             std::optional<std::filesystem::path> config_folder)
    : font_bytes_(font), keys_(std::move(keys)), config_folder_(std::move(config_folder)),
      pixels_(static_cast<size_t>(overlay_width) * overlay_height, transparent), canvas_{pixels_.data(), overlay_width,
                                                                                         overlay_height},
      notice_pixels_(static_cast<size_t>(overlay_width) * notice_height, transparent), notice_{notice_pixels_.data(),
                                                                                               overlay_width,
                                                                                               notice_height}
{
}

WindowOverlay::~WindowOverlay() { sftd_free_font(font_); }

sftd_font* WindowOverlay::font()
{
    // The font is loaded at first use and tried only once. A failure is remembered as null, so
    // later draws don't repeat it; callers check for null and leave their text out.
    if (font_tried_) return font_;
    font_tried_ = true;
    if (font_bytes_.empty() || sftd_init() != 0) return nullptr;
    font_ = sftd_load_font_mem(font_bytes_.data(), static_cast<unsigned>(font_bytes_.size()));
    if (font_) settle_glyphs(*font_);
    return font_;
}

const Canvas* WindowOverlay::draw(const OverlayContent& content)
{
    // Tests whether a page is set, not which one, so how_to_play counts although it is the enum's
    // first value.
    if (!content.help && !content.paused && !content.quit_question) return nullptr;
    clear(canvas_, transparent);
    // Later parts cover earlier ones on the same canvas, so the quit question has to be drawn last
    // to lie over the help and the hint.
    if (content.help == HelpPage::how_to_play) draw_how_to_play();
    if (content.help == HelpPage::keys) draw_guide();
    if (content.paused) draw_paused_hint(content.help.has_value());
    if (content.quit_question) draw_quit_question();
    return &canvas_;
}

const Canvas& WindowOverlay::draw_notice(std::string_view text)
{
    clear(notice_, transparent);
    fill_rect(notice_, 0, 0, overlay_width, notice_height, panel);
    write_on(notice_, margin, 4, plain, overlay_width - 2 * margin, text);
    return notice_;
}

void WindowOverlay::write(int x, int y, std::uint32_t colour, int width, std::string_view text)
{
    write_on(canvas_, x, y, colour, width, text);
}

void WindowOverlay::write_on(Canvas& canvas, int x, int y, std::uint32_t colour, int width, std::string_view text)
{
    sftd_font* shown = font();
    if (!shown) return;
    // The text is cut to the given width before it is drawn, which keeps a long key list from
    // running into the next column.
    draw_text(canvas, *shown, x, y, colour, small, fit_text_width(*shown, small, text, width));
}

void WindowOverlay::draw_help_frame(std::string_view heading_text, std::string_view keys_text)
{
    framed_box(canvas_, 0, 0, overlay_width, overlay_height);
    write(margin, 6, title, overlay_width - 2 * margin, heading_text);
    sftd_font* shown = font();
    if (!shown) return;
    // The hint is set against the right margin, so its width must be known before its x can be
    // worked out.
    const int keys_width = text_width(*shown, small, keys_text);
    write(overlay_width - margin - keys_width, 6, heading, keys_width, keys_text);
}

void WindowOverlay::draw_how_to_play()
{
    draw_help_frame("TESSERAVOLTIX: HOW TO PLAY", "F1: the keys   Escape closes");
    sftd_font* shown = font();
    // Wrapping needs a font to measure with. Without one the page ends here, with its frame
    // already drawn.
    if (!shown) return;
    constexpr int topic_width = 72;
    constexpr int text_x = margin + topic_width;
    constexpr int text_room = overlay_width - margin - text_x;
    constexpr int item_gap = 3;
    int y = 20;
    for (const HowToPlayItem& item : how_to_play()) {
        write(margin, y, title, topic_width - 4, item.topic);
        // The topic and the first line of its text share a y, and each line then moves it down. An
        // item of three lines takes 3 * 10 + 3 = 33 pixels.
        for (const std::string& line : wrapped_lines(*shown, small, item.text, text_room)) {
            write(text_x, y, plain, text_room, line);
            y += line_step;
        }
        y += item_gap;
    }
}

void WindowOverlay::draw_guide()
{
    draw_help_frame("TESSERAVOLTIX: KEYS AND BUTTONS", "F1 or Escape closes");
    const int full = overlay_width - 2 * margin;
    write(margin, 20, heading, keys_column - margin, "handheld");
    write(keys_column, 20, heading, pad_column - keys_column, "keyboard");
    write(pad_column, 20, heading, overlay_width - pad_column, "gamepad");
    int y = 32;
    for (const GuideRow& row : button_guide(keys_)) {
        write(margin, y, plain, keys_column - margin - 4, row.control);
        // A row without a gamepad entry lets its keys run on to the right margin. Otherwise they
        // get 262 - 112 - 4 = 146 pixels, stopping 4 short of the gamepad column.
        const int keys_width = row.pad.empty() ? overlay_width - margin - keys_column : pad_column - keys_column - 4;
        write(keys_column, y, plain, keys_width, row.keys);
        write(pad_column, y, heading, overlay_width - margin - pad_column, row.pad);
        y += line_step;
    }
    y += 6;
    const auto window_keys = window_key_guide();
    // Rounds up so that the left column takes the odd entry: 9 entries give 5 rows, with 0 to 4 on
    // the left and 5 to 8 on the right, where 5 % 5 puts entry 5 back on the top row. With no
    // entries rows is 0, but the loop that divides by it doesn't run.
    const int rows = static_cast<int>(window_keys.size() + 1) / 2;
    for (int i = 0; i < static_cast<int>(window_keys.size()); ++i) {
        const int x = i < rows ? margin : second_key_column;
        const int row_y = y + (i % rows) * line_step;
        write(x, row_y, title, hotkey_width, window_keys[i].keys);
        // The description gets 204 - 8 - 80 - 8 = 108 pixels. Starting 84 into its column, it ends
        // at 8 + 84 + 108 = 200 on the left, 4 short of the second column.
        write(x + hotkey_width + 4, row_y, plain, second_key_column - margin - hotkey_width - 8, window_keys[i].what);
    }
    y += rows * line_step + 6;
    if (config_folder_) {
        write(margin, y, heading, full,
              std::string(key_config_file_name) + ", " + settings_file_name + ": " + config_folder_->string());
    }
}

void WindowOverlay::draw_paused_hint(bool below_guide)
{
    // Over a help page the hint shrinks to one line near the bottom edge, as the centred box would
    // cover the text being read.
    if (below_guide) {
        write(margin, overlay_height - 14, title, overlay_width - 2 * margin, "PAUSED - F4 resumes");
        return;
    }
    const auto [x, y] = centred_box(180, 40);
    write_centred(y + 4, title, large, "PAUSED");
    write_centred(y + 26, plain, small, "F4 resumes");
}

void WindowOverlay::draw_quit_question()
{
    // The box is drawn first and the lines are placed from its top edge, so a change of its height
    // has to go with the offsets below.
    const auto [x, y] = centred_box(260, 74);
    write_centred(y + 6, title, large, "Quit TESSERAVOLTIX?");
    write_centred(y + 28, plain, small, "Solved pictures are kept.");
    write_centred(y + 46, plain, small, "Escape, Enter, A or SELECT again: quit");
    write_centred(y + 58, heading, small, "any other key, button or click: play on");
}

std::pair<int, int> WindowOverlay::centred_box(int w, int h)
{
    const int x = (overlay_width - w) / 2;
    const int y = (overlay_height - h) / 2;
    framed_box(canvas_, x, y, w, h);
    return {x, y};
}

void WindowOverlay::write_centred(int y, std::uint32_t colour, unsigned size, std::string_view text)
{
    sftd_font* shown = font();
    if (!shown) return;
    // The text is shortened first and the result measured, so that what is really drawn sits in
    // the middle.
    const std::string fitted = fit_text_width(*shown, size, text, overlay_width - 2 * margin);
    draw_text(canvas_, *shown, (overlay_width - text_width(*shown, size, fitted)) / 2, y, colour, size, fitted);
}

}  // namespace platform
