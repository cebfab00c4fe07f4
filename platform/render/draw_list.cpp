// A frame's calls kept in order, where two frames' pixels can differ, and drawing a frame again
// only there.
#include "render/draw_list.hpp"

#include <cstring>

#include "render/four_words.hpp"

namespace platform {
namespace {

// Room kept from the start: the busiest menu page draws 2,035 rectangles and 18 lines.
constexpr std::size_t calls_kept = 2560;
constexpr std::size_t texts_kept = 64;
constexpr std::size_t bytes_kept = 4096;

// The pixels `joined` adds to two blocks besides their own.
long long growth(const CanvasArea& a, const CanvasArea& b) { return joined(a, b).size() - a.size() - b.size(); }

}  // namespace

DrawList::DrawList(int width, int height) : width_(width), height_(height)
{
    calls_.reserve(calls_kept);
    texts_.reserve(texts_kept);
    bytes_.reserve(bytes_kept);
}

void DrawList::start(std::uint32_t clear_colour)
{
    clear_colour_ = clear_colour;
    calls_.clear();
    texts_.clear();
    bytes_.clear();
    follows_ = nullptr;
    follow_at_ = follow_end_ = nullptr;
    taken_ = 0;
}

void DrawList::start_following(const DrawList& shown)
{
    start(shown.clear_colour_);
    follows_ = &shown;
    follow_at_ = shown.calls_.data();
    follow_end_ = follow_at_ + shown.calls_.size();
}

// The followed list's first calls, with their texts and those texts' lines (which come first in
// its texts and bytes, as they were added in order).
void DrawList::stop_following()
{
    if (follows_ == nullptr) return;
    const DrawList& followed = *follows_;
    const std::size_t alike = next_place();
    follows_ = nullptr;
    follow_at_ = follow_end_ = nullptr;
    calls_.assign(followed.calls_.begin(), followed.calls_.begin() + static_cast<std::ptrdiff_t>(alike));
    std::size_t texts = 0;
    while (texts < followed.texts_.size() && followed.texts_[texts].index < alike) ++texts;
    texts_.assign(followed.texts_.begin(), followed.texts_.begin() + static_cast<std::ptrdiff_t>(texts));
    const std::size_t bytes = texts == 0 ? 0 : texts_.back().at + texts_.back().length;
    bytes_.assign(followed.bytes_.begin(), followed.bytes_.begin() + static_cast<std::ptrdiff_t>(bytes));
    taken_ = alike;
}

// Out of the way of the counted calls.
[[gnu::noinline]] void DrawList::keep_rectangle(int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    if (follows_ != nullptr) stop_following();
    calls_.push_back({Block::of(x0, y0, x1, y1), colour, no_text});
}

// A rectangle over an edge of the screen (or empty): what lies on it.
void DrawList::add_clipped_rectangle(int x, int y, int w, int h, std::uint32_t colour)
{
    const CanvasArea block = block_within(x, y, w, h, screen());
    if (!block.empty()) add_rectangle_call(block.x0, block.y0, block.x1, block.y1, colour);
}

void DrawList::add_text(const TextCall& call, std::string_view line, const CanvasArea& bounds)
{
    const CanvasArea block = overlap(bounds, screen());
    if ((call.colour & 0xFFu) == 0 || block.empty()) return;
    stop_following();
    texts_.push_back({call, static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(line.size()),
                      static_cast<std::uint32_t>(calls_.size())});
    bytes_.insert(bytes_.end(), line.begin(), line.end());
    calls_.push_back({Block::of(block), call.colour, static_cast<std::uint32_t>(texts_.size() - 1)});
}

void DrawList::draw_call(Canvas& canvas, const Call& call, const CanvasArea& part) const
{
    if (call.text == no_text) {
        fill_rect(canvas, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0, call.colour);
    } else {
        const Text& text = texts_[call.text];
        text.call.paint(canvas, part, text.call, line_of(text));
    }
}

void DrawList::draw(Canvas& canvas, const CanvasArea* blocks, std::size_t count) const
{
    CanvasArea all;
    for (std::size_t k = 0; k < count; ++k) all = joined(all, blocks[k]);
    for (const Call& call : calls_) {
        const CanvasArea bounds = call.bounds.area();
        if (!bounds.meets(all)) continue;
        for (std::size_t k = 0; k < count; ++k) {
            const CanvasArea part = overlap(bounds, blocks[k]);
            if (!part.empty()) draw_call(canvas, call, part);
        }
    }
}

void DrawList::draw_all(Canvas& canvas) const
{
    for (const Call& call : calls_) draw_call(canvas, call, call.bounds.area());
}

bool DrawList::add_line_as_in(const DrawList& shown, const TextCall& call, std::string_view line)
{
    const auto ink = shown.ink_if_line(next_place(), call, line);
    if (!ink) return false;
    if (follows_ == &shown)
        ++follow_at_;
    else
        add_text(call, line, *ink);
    return true;
}

std::optional<CanvasArea> DrawList::ink_if_line(std::size_t i, const TextCall& call, std::string_view line) const
{
    if (i >= calls_.size() || calls_[i].text == no_text) return std::nullopt;
    const Text& text = texts_[calls_[i].text];
    if (text.call == call && line_of(text) == line) return calls_[i].bounds.area();
    return std::nullopt;
}

bool DrawList::same_call(std::size_t i, const DrawList& other, std::size_t j) const
{
    const Call& mine = calls_[i];
    const Call& theirs = other.calls_[j];
    if (mine.bounds != theirs.bounds || mine.colour != theirs.colour) return false;
    if (mine.text == no_text || theirs.text == no_text) return mine.text == theirs.text;
    const Text& my_text = texts_[mine.text];
    const Text& their_text = other.texts_[theirs.text];
    return my_text.call == their_text.call && line_of(my_text) == other.line_of(their_text);
}

// Calls at one place in lists that begin alike have the same text numbers, so there equal bytes
// mean equal calls but for the texts' lines: compared a block of calls at a time.
std::size_t DrawList::common_start(const DrawList& other, std::size_t known_alike) const
{
    constexpr std::size_t block = 16;  // 64 words
    const std::size_t shorter = std::min(size(), other.size());
    const auto words = [](const std::vector<Call>& calls, std::size_t at) {
        return reinterpret_cast<const std::uint32_t*>(calls.data() + at);
    };
    std::size_t alike = std::min(known_alike, shorter);
    while (alike + block <= shorter && words_alike(words(calls_, alike), words(other.calls_, alike), block * 4))
        alike += block;
    while (alike < shorter && std::memcmp(&calls_[alike], &other.calls_[alike], sizeof(Call)) == 0) ++alike;
    for (const Text& text : texts_) {
        if (text.index < known_alike) continue;
        if (text.index >= alike) break;
        if (!same_call(text.index, other, text.index)) return text.index;
    }
    return alike;
}

// The block takes in every block it meets, until it meets none; with no room left, it is joined
// with the block that grows least by it, and that taken in again.
void Differences::add(const CanvasArea& block)
{
    if (block.empty()) return;
    ++calls;
    for (std::size_t k = 0; k < count; ++k)
        if (joined(blocks[k], block) == blocks[k]) return;  // held already
    bounds = joined(bounds, block);
    CanvasArea taking = block;
    for (std::size_t k = 0; k < count;) {
        if (!blocks[k].meets(taking)) {
            ++k;
            continue;
        }
        taking = joined(taking, blocks[k]);
        blocks[k] = blocks[--count];
        k = 0;
    }
    if (count < most_blocks) {
        blocks[count++] = taking;
        return;
    }
    std::size_t nearest = 0;
    for (std::size_t k = 1; k < count; ++k)
        if (growth(blocks[k], taking) < growth(blocks[nearest], taking)) nearest = k;
    taking = joined(taking, blocks[nearest]);
    blocks[nearest] = blocks[--count];
    add(taking);
}

// The calls both lists begin and end with are the same; between them, lists of one length are
// compared call by call, others differ wholly.
Differences differences(const DrawList& before, const DrawList& now, long long enough, std::size_t known_alike)
{
    Differences found;
    found.enough = enough;
    std::size_t first = now.common_start(before, known_alike);
    std::size_t end_before = before.size();
    std::size_t end_now = now.size();
    while (end_before > first && end_now > first && now.same_call(end_now - 1, before, end_before - 1)) {
        --end_before;
        --end_now;
    }
    if (end_before == end_now) {
        for (std::size_t k = first; k < end_now; ++k) {
            if (now.same_call(k, before, k)) continue;
            found.add(before.bounds_of(k));
            found.add(now.bounds_of(k));
            if (found.too_many()) break;
        }
        return found;
    }
    for (std::size_t k = first; k < end_before && !found.too_many(); ++k) found.add(before.bounds_of(k));
    for (std::size_t k = first; k < end_now && !found.too_many(); ++k) found.add(now.bounds_of(k));
    return found;
}

}  // namespace platform
