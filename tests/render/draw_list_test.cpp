// Where two frames differ: the blocks found hold every block added, stay few and never overlap.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/draw_list.hpp"

namespace {

using platform::CanvasArea;

bool holds(const CanvasArea& outer, const CanvasArea& inner)
{
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Blocks are held by the union of the blocks found: every pixel of each lies in one of them.
bool covered(const CanvasArea& block, const platform::Differences& found)
{
    for (int y = block.y0; y < block.y1; ++y)
        for (int x = block.x0; x < block.x1; ++x) {
            bool inside = false;
            for (std::size_t k = 0; k < found.count; ++k)
                inside = inside || holds(found.blocks[k], {x, y, x + 1, y + 1});
            if (!inside) return false;
        }
    return true;
}

TEST(Differences, HoldEveryBlockAddedInAFewThatDoNotOverlap)
{
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        platform::Differences found;
        std::vector<CanvasArea> added;
        for (int k = int(random() % 12); k > 0; --k) {
            const int x = int(random() % 300), y = int(random() % 200);
            const CanvasArea block{x, y, x + int(random() % 60), y + int(random() % 60)};  // some empty
            found.add(block);
            if (!block.empty()) added.push_back(block);
        }
        ASSERT_LE(found.count, platform::Differences::most_blocks);
        for (std::size_t a = 0; a < found.count; ++a) {
            EXPECT_TRUE(holds(found.bounds, found.blocks[a]));
            for (std::size_t b = a + 1; b < found.count; ++b)
                EXPECT_FALSE(found.blocks[a].meets(found.blocks[b])) << "round " << round;
        }
        for (const CanvasArea& block : added) EXPECT_TRUE(covered(block, found)) << "round " << round;
        EXPECT_EQ(found.count == 0, added.empty());
    }
}

// Only what differs is found: one call changed among many alike, or one more at the end.
TEST(Differences, OfListsAlikeButOneCallAreThatCallsBlocks)
{
    const CanvasArea screen{0, 0, 320, 240};
    const long long half = screen.size() / 2;
    platform::DrawList before(320, 240), now(320, 240);
    for (platform::DrawList* list : {&before, &now}) {
        list->start(0x000000FFu);
        for (int k = 0; k < 100; ++k) list->add_rectangle(k * 3, k * 2, 4, 4, 0xFFFFFFFFu);
    }
    EXPECT_EQ(platform::differences(before, now, half).count, 0u);

    now.start(0x000000FFu);
    for (int k = 0; k < 100; ++k) now.add_rectangle(k * 3 + (k == 40 ? 5 : 0), k * 2, 4, 4, 0xFFFFFFFFu);
    const platform::Differences moved = platform::differences(before, now, half);
    ASSERT_EQ(moved.count, 2u);  // where it was and where it is now
    EXPECT_EQ(moved.bounds, (CanvasArea{120, 80, 129, 84}));
    EXPECT_EQ(moved.blocks[0].size() + moved.blocks[1].size(), 32);

    now.start(0x000000FFu);
    for (int k = 0; k < 100; ++k) now.add_rectangle(k * 3, k * 2, 4, 4, 0xFFFFFFFFu);
    now.add_rectangle(300, 200, 10, 10, 0x00000080u);
    now.add_rectangle(0, 0, 10, 10, 0x00000000u);  // draws nothing: not kept
    const platform::Differences longer = platform::differences(before, now, half);
    EXPECT_FALSE(longer.too_many());
    EXPECT_EQ(longer.bounds, (CanvasArea{300, 200, 310, 210}));

    now.start(0x000000FFu);  // every call moved: looking stops, the frame is drawn whole
    for (int k = 0; k < 100; ++k) now.add_rectangle(k * 3 + 1, k * 2, 4, 4, 0xFFFFFFFFu);
    EXPECT_TRUE(platform::differences(before, now, half).too_many());
}

// One call of a frame: a rectangle, or a line where `line` is not empty.
struct Drawn {
    int x, y, w, h;
    std::uint32_t colour;
    std::string line;
};

// The line's call and ink as the text engine would give them (the ink need not be real here).
platform::TextCall text_call(const Drawn& item) { return {nullptr, nullptr, 1, item.x, item.y, item.colour, 8}; }
CanvasArea ink_of(const Drawn& item) { return {item.x, item.y, item.x + item.w, item.y + item.h}; }

void add_plainly(platform::DrawList& list, const std::vector<Drawn>& frame)
{
    for (const Drawn& item : frame) {
        if (item.line.empty())
            list.add_rectangle(item.x, item.y, item.w, item.h, item.colour);
        else
            list.add_text(text_call(item), item.line, ink_of(item));
    }
}

// As the text engine adds lines: those the shown list has at their place take its ink.
void add_over(platform::DrawList& list, const platform::DrawList& shown, const std::vector<Drawn>& frame)
{
    for (const Drawn& item : frame) {
        if (item.line.empty())
            list.add_rectangle(item.x, item.y, item.w, item.h, item.colour);
        else if (!list.add_line_as_in(shown, text_call(item), item.line))
            list.add_text(text_call(item), item.line, ink_of(item));
    }
}

// However a frame departs from the one shown, the list that followed it ends holding the calls a
// plain list of the frame holds; a frame alike to the shown one keeps none while it is drawn.
TEST(FollowingList, EndsWithThePlainListsCallsAndKeepsNoneWhileAlike)
{
    std::vector<Drawn> shown_frame = {{4, 4, 30, 9, 0xFFFFFFFFu, "TITLE"}};
    for (int k = 0; k < 40; ++k)
        shown_frame.push_back({10 + 3 * (k % 15), 20 + 3 * (k / 15), 2, 2, 0x102030FFu * unsigned(k + 1), ""});
    shown_frame.push_back({60, 4, 20, 9, 0xFFFF00FFu, "STAGE"});
    shown_frame.push_back({300, 230, 40, 20, 0xFF0000FFu, ""});  // over the screen's edges
    for (int k = 0; k < 20; ++k) shown_frame.push_back({100 + 5 * k, 100, 4, 4, 0x00FF0080u, ""});
    shown_frame.push_back({200, 200, 30, 9, 0xFFFFFFFFu, "01"});

    struct Case {
        const char* name;
        std::function<void(std::vector<Drawn>&)> change;
        bool alike;
    };
    const Case cases[] = {
        {"alike", [](std::vector<Drawn>&) {}, true},
        {"a call that draws nothing more",
         [](std::vector<Drawn>& f) {
             f.insert(f.begin() + 5, {1, 1, 5, 5, 0x11223300u, ""});
         },
         true},
        {"a rectangle moved", [](std::vector<Drawn>& f) { f[30].x += 1; }, false},
        {"a rectangle recoloured", [](std::vector<Drawn>& f) { f[50].colour = 0x000000FFu; }, false},
        {"the first call differs", [](std::vector<Drawn>& f) { f[0].line = "TITLES"; }, false},
        {"a line retexted", [](std::vector<Drawn>& f) { f[41].line = "STAGES"; }, false},
        {"a line where a rectangle was", [](std::vector<Drawn>& f) { f[42] = {300, 230, 40, 9, 0xFF0000FFu, "X"}; },
         false},
        {"fewer calls", [](std::vector<Drawn>& f) { f.resize(f.size() - 3); }, false},
        {"one call more",
         [](std::vector<Drawn>& f) {
             f.push_back({0, 0, 8, 8, 0x808080FFu, ""});
         },
         false},
        {"the last line over the screen", [](std::vector<Drawn>& f) { f.back().y = 400; }, false},
    };
    platform::DrawList shown(320, 240);
    shown.start(0x000000FFu);
    add_plainly(shown, shown_frame);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<Drawn> frame = shown_frame;
        each.change(frame);
        platform::DrawList plain(320, 240), following(320, 240);
        plain.start(0x000000FFu);
        add_plainly(plain, frame);
        following.start_following(shown);
        add_over(following, shown, frame);
        EXPECT_EQ(following.alike_followed(), each.alike);
        if (each.alike) {
            EXPECT_EQ(following.size(), 0u);
        }
        following.stop_following();
        const std::size_t taken = following.taken_from_followed();
        EXPECT_FALSE(following.alike_followed());
        ASSERT_EQ(following.size(), plain.size());
        for (std::size_t k = 0; k < plain.size(); ++k) EXPECT_TRUE(following.same_call(k, plain, k)) << "call " << k;
        EXPECT_EQ(platform::differences(plain, following, 320 * 120).count, 0u);
        const platform::Differences from_shown = platform::differences(shown, following, 320 * 120);
        EXPECT_EQ(from_shown.count == 0, each.alike);
        // The calls taken from the shown list need no comparing again: the same blocks are found.
        const platform::Differences hinted = platform::differences(shown, following, 320 * 120, taken);
        ASSERT_EQ(hinted.count, from_shown.count);
        for (std::size_t k = 0; k < hinted.count; ++k) EXPECT_EQ(hinted.blocks[k], from_shown.blocks[k]);
    }
}

}  // namespace
