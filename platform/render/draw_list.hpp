// What one frame draws on a screen, call by call, kept so that the next frame is drawn only
// where it differs from the one shown.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "render/canvas.hpp"

struct sftd_font;

namespace platform {

// A line of text as the text engine draws it; `paint` draws it again, only within a clip.
struct TextCall {
    using Paint = void (*)(Canvas& canvas, const CanvasArea& clip, const TextCall& call, std::string_view line);
    Paint paint = nullptr;
    sftd_font* font = nullptr;
    std::uint64_t font_serial = 0;  // tells a font from one loaded later where it was
    int x = 0, y = 0;
    std::uint32_t colour = 0;
    unsigned size = 0;

    friend bool operator==(const TextCall&, const TextCall&) = default;
};

// The calls of a frame in the order drawn, each with the block of the screen it can change.
// Calls that change nothing are left out. It allocates only when a frame has more calls or text
// than any before it (room for the busiest menu page is kept from the start).
//
// A list can follow the one the screen shows: while its calls come as that one's did, they are
// only counted, so a frame alike to the last writes nothing and its comparison is done as it is
// drawn. At its first other call it takes the calls counted as its own and goes on as any list.
class DrawList {
public:
    DrawList() : DrawList(0, 0) {}
    // For a screen of this size.
    DrawList(int width, int height);

    // Empty, for a frame from this clear colour.
    void start(std::uint32_t clear_colour);
    // Empty, for a frame from `shown`'s clear colour, following `shown`, which must stay as it is
    // until stop_following(). A following list holds none of its calls: stop following before
    // drawing it, comparing it or reading its calls.
    void start_following(const DrawList& shown);
    // Whether the list follows one and every call so far was that one's, and all of them: the
    // frame is alike to it.
    bool alike_followed() const { return follows_ != nullptr && follow_at_ == follow_end_; }
    // The calls counted so far kept as its own; no more following.
    void stop_following();
    // How many calls the list took from the one it followed when it stopped (0 when it followed
    // none, until the next start): it begins with them alike to that list.
    std::size_t taken_from_followed() const { return taken_; }
    std::uint32_t clear_colour() const { return clear_colour_; }
    std::size_t size() const { return calls_.size(); }

    // A rectangle as fill_rect draws it on a canvas of the screen's size. The screen's size is the
    // list's own, so that no block is made in memory for a call (which the web build does for a
    // block passed to a function it does not inline).
    void add_rectangle(int x, int y, int w, int h, std::uint32_t colour)
    {
        if ((colour & 0xFFu) == 0) return;
        // With x and y not below 0, width_ - x and height_ - y cannot overflow.
        if (x >= 0 && y >= 0 && w > 0 && h > 0 && w <= width_ - x && h <= height_ - y) [[likely]] {
            add_rectangle_call(x, y, x + w, y + h, colour);
            return;
        }
        add_clipped_rectangle(x, y, w, h, colour);
    }
    // A line the text engine laid out, its ink within `bounds` (clipped to the screen here).
    void add_text(const TextCall& call, std::string_view line, const CanvasArea& bounds);
    // The line, where `shown` has it at the place it takes here: added with the ink found there
    // (nothing laid out again), or counted when this list follows `shown`. False where it has not.
    bool add_line_as_in(const DrawList& shown, const TextCall& call, std::string_view line);

    // Draws, in order, every call that meets one of the blocks, clipped to that block. The
    // blocks must not overlap, or a translucent call would be blended twice where they do.
    void draw(Canvas& canvas, const CanvasArea* blocks, std::size_t count) const;
    // Draws every call (the canvas is the screen's size).
    void draw_all(Canvas& canvas) const;

    // How many calls both lists begin with alike, the first `known_alike` taken as alike.
    std::size_t common_start(const DrawList& other, std::size_t known_alike = 0) const;
    // Whether call `i` here and call `j` there draw the same pixels.
    bool same_call(std::size_t i, const DrawList& other, std::size_t j) const;
    CanvasArea bounds_of(std::size_t i) const { return calls_[i].bounds.area(); }

private:
    static constexpr std::uint32_t no_text = ~std::uint32_t{0};

    void add_clipped_rectangle(int x, int y, int w, int h, std::uint32_t colour);
    // The ink of call `i` when it is that line (none when it is not), to spare laying it out again.
    std::optional<CanvasArea> ink_if_line(std::size_t i, const TextCall& call, std::string_view line) const;
    // A rectangle's call on the screen: counted while it is the followed list's next, else kept.
    // Its parts are passed as they are, so that the web build puts nothing in memory for it.
    void add_rectangle_call(int x0, int y0, int x1, int y1, std::uint32_t colour)
    {
        if (follow_at_ != follow_end_ && follow_at_->is_rectangle(Block::of(x0, y0, x1, y1), colour)) [[likely]] {
            ++follow_at_;
            return;
        }
        keep_rectangle(x0, y0, x1, y1, colour);
    }
    void keep_rectangle(int x0, int y0, int x1, int y1, std::uint32_t colour);
    // The place in the frame's order that the next call takes.
    std::size_t next_place() const
    {
        return follows_ != nullptr ? static_cast<std::size_t>(follow_at_ - follows_->calls_.data()) : calls_.size();
    }
    CanvasArea screen() const { return {0, 0, width_, height_}; }

    // A block on a screen in 16-bit words (a screen is far smaller), so that a call takes 16 bytes:
    // the busiest page's lists are written and compared in a third less memory.
    struct Block {
        std::int16_t x0, y0, x1, y1;
        static Block of(int x0, int y0, int x1, int y1)
        {
            return {static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(x1),
                    static_cast<std::int16_t>(y1)};
        }
        static Block of(const CanvasArea& area) { return of(area.x0, area.y0, area.x1, area.y1); }
        CanvasArea area() const { return {x0, y0, x1, y1}; }
        friend bool operator==(const Block&, const Block&) = default;
    };
    struct Call {
        Block bounds;          // a rectangle's pixels, on the screen; a text's ink
        std::uint32_t colour;  // a rectangle's
        std::uint32_t text;    // index in texts_, or no_text

        // Compared as two 64-bit words (the web build compares the parts one by one otherwise);
        // a call has no padding, see below.
        bool is_rectangle(Block block, std::uint32_t its_colour) const
        {
            const Call rectangle{block, its_colour, no_text};
            std::uint64_t mine[2], its[2];
            std::memcpy(mine, this, sizeof mine);
            std::memcpy(its, &rectangle, sizeof its);
            return ((mine[0] ^ its[0]) | (mine[1] ^ its[1])) == 0;
        }
    };
    static_assert(sizeof(Call) == 4 * sizeof(std::uint32_t), "calls have no padding to compare");
    struct Text {
        TextCall call;
        std::uint32_t at, length;  // its line in bytes_
        std::uint32_t index;       // its place in calls_
    };
    std::string_view line_of(const Text& text) const { return {bytes_.data() + text.at, text.length}; }
    // The call drawn within `part` of its bounds (a text's ink lies in them, so clipping to the part is
    // clipping to whatever block the part was cut by).
    void draw_call(Canvas& canvas, const Call& call, const CanvasArea& part) const;

    int width_, height_;
    // While following: the list followed, and its next call and end.
    const DrawList* follows_ = nullptr;
    const Call* follow_at_ = nullptr;
    const Call* follow_end_ = nullptr;
    std::size_t taken_ = 0;
    std::uint32_t clear_colour_ = 0;
    std::vector<Call> calls_;
    std::vector<Text> texts_;
    std::vector<char> bytes_;
};

// Where the pixels drawn from two lists (from one clear colour) can differ: a few blocks that do
// not overlap, holding every call of either list that the other lacks at the same place in its
// order. Outside them both lists draw the same calls in the same order, so the same pixels.
// Looking stops once they reach over `enough` pixels or more than `most_calls` calls differ: a
// whole drawing is then as cheap, and the blocks found so far are not all.
struct Differences {
    static constexpr std::size_t most_blocks = 4;
    static constexpr std::size_t most_calls = 64;
    std::array<CanvasArea, most_blocks> blocks{};
    std::size_t count = 0;
    CanvasArea bounds;  // holds them all
    long long enough = 0;
    std::size_t calls = 0;  // blocks added

    void add(const CanvasArea& block);
    bool too_many() const { return bounds.size() > enough || calls > most_calls; }
};
// `now` may be known to begin with `known_alike` calls alike to `before` (from following it): they
// are not compared again.
Differences differences(const DrawList& before, const DrawList& now, long long enough, std::size_t known_alike = 0);

}  // namespace platform
