// Where two frames differ: the blocks found hold every block added, stay few and never overlap.
#include <gtest/gtest.h>

#include <random>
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

}  // namespace
