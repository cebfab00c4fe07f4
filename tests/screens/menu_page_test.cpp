// The menu page on the bottom screen: which picture each slot shows, the names, the unlock hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_harness.hpp"
#include "niveau.h"
#include "screen_checks.hpp"
#include "variables.h"

namespace {

using namespace screen_checks;
using testing_support::GameHarness;

// Sets the game's global menu state by hand, draws the bottom screen with printBottom and checks
// the pixels of a copy. Two tests walk through tables of cases, one for the thumbnail rule and one
// for the unlock hint; the third compares the names of a locked page with the same text drawn
// alone. The state has to be set after the harness starts and before the draw. The nine pages of
// nine slots use pictures 0 to 80 of `level`, so the three symbols here come right after them.
constexpr int question_mark = 81;
constexpr int no_entry = 82;
constexpr int padlock = 83;

// The slot in grid column c, row r of the current page.
struct Slot {
    int c, r;
    // Reads page_courante at the time of the call, so the page must be set first. On page 2,
    // column 2 of row 0 is 18 + 0 + 2 = 20.
    int picture() const { return 9 * page_courante + 3 * r + c; }
};

bool thumbnail_shows(const Picture& bottom, Slot slot, int picture)
{
    // Slots are 70 pixels apart and cells 3 pixels. Slot (1, 1) is sampled from (151, 101) to
    // (193, 143).
    return shows_cells(bottom, 81 + 70 * slot.c, 31 + 70 * slot.r, 3, level[picture]);
}

struct ThumbnailCase {
    const char* what;
    bool finished, selected, allowed, unlocked;
    int shown;  // a picture of `level`, or -1 for the slot's own picture
};

// Where the rule says "any", the flag takes the value that would mislead a wrong rule.
const ThumbnailCase thumbnail_cases[] = {
    {"solved, locked, not allowed", true, false, false, false, -1},
    {"solved and selected", true, true, true, true, -1},
    {"open, not selected", false, false, true, true, question_mark},
    {"locked, not selected", false, false, true, false, padlock},
    {"open, selected, allowed", false, true, true, true, -1},
    {"locked, selected, allowed", false, true, true, false, padlock},
    {"open, selected, not allowed", false, true, false, true, no_entry},
    {"locked, selected, not allowed", false, true, false, false, padlock},
};

TEST(MenuPage, ThumbnailRuleChoosesThePictureFromTheFlags)
{
    GameHarness game;
    game.start();
    const Slot slot{1, 1};  // page 0, picture 4
    const int own = slot.picture();

    for (const ThumbnailCase& row : thumbnail_cases) {
        SCOPED_TRACE(row.what);
        // A reference, so the assignments below change the game's own entry.
        images& entry = Level[own];
        entry.finished = row.finished;
        entry.selected = row.selected;
        entry.allowed = row.allowed;
        entry.unlocked = row.unlocked;
        printBottom();
        const Picture bottom = screen_image(GFX_BOTTOM);

        const int expected = row.shown < 0 ? own : row.shown;
        EXPECT_TRUE(thumbnail_shows(bottom, slot, expected)) << "picture " << expected << " expected";
        // Also demands that the slot matches none of the other candidates; otherwise two pictures
        // that look alike at the sampled points could hide a wrong choice.
        for (int other : {own, question_mark, no_entry, padlock}) {
            if (other != expected) {
                EXPECT_FALSE(thumbnail_shows(bottom, slot, other)) << "shows picture " << other;
            }
        }

        // This point lies two pixels left of and above the first sampled cell, (149, 99) for slot
        // (1, 1). The frame depends on `selected` alone, also where a padlock is shown.
        const std::uint32_t frame_corner = bottom.at(79 + 70 * slot.c, 29 + 70 * slot.r);
        EXPECT_EQ(frame_corner, row.selected ? yellow : background) << "the yellow frame";
    }
}

// Below the HARD row only the hint is drawn.
constexpr Region hint_band{0, 217, 320, 240};

struct HintCase {
    int page;
    bool page_unlocked;
    u8 solved;
    const char* hint;  // null: no hint
};

// In the locked rows the expected number is 5 * page - solved: 10 - 7 = 3, 10 - 12 = -2 and 40 - 0
// = 40. The negative count is expected as it stands, and an unlocked page shows no hint whatever
// the count.
const HintCase hint_cases[] = {
    {2, false, 7, "SOLVE 3 MORE PICTURES TO UNLOCK!"},
    {2, false, 12, "SOLVE -2 MORE PICTURES TO UNLOCK!"},
    {8, false, 0, "SOLVE 40 MORE PICTURES TO UNLOCK!"},
    {2, true, 12, nullptr},
    {2, true, 0, nullptr},
    {0, true, 0, nullptr},
    {8, true, 81, nullptr},
};

TEST(MenuPage, UnlockHintCountsThePicturesStillToSolveOnALockedPage)
{
    for (const HintCase& row : hint_cases) {
        SCOPED_TRACE("page " + std::to_string(row.page) + ", " + std::to_string(row.solved) + " solved");
        GameHarness game;
        game.start();
        page_courante = row.page;
        InitMenu();
        // Set after InitMenu, so that nothing it does can replace the values of the case. Only the
        // page's first picture gets the flag, entry 18 for page 2.
        Level[9 * row.page].unlocked = row.page_unlocked;
        succes = row.solved;
        printBottom();
        const Picture bottom = screen_image(GFX_BOTTOM);

        if (row.hint == nullptr) {
            EXPECT_TRUE(all_pixels(bottom, background, hint_band));
        } else {
            const Picture expected = text_alone(GFX_BOTTOM, {93, 230, white, 8, row.hint});
            EXPECT_TRUE(same_pixels(bottom, expected, hint_band));
        }
    }
}

TEST(MenuPage, NamesOfALockedPageStandCentredOverTheirBoxesAsWritten)
{
    GameHarness game;
    game.start();
    page_courante = 2;        // locked at start-up
    Level[20].name = "A%%B";  // drawn as it is written, not read as a format
    InitMenu();
    printBottom();
    const Picture bottom = screen_image(GFX_BOTTOM);

    for (int r = 0; r < 3; ++r) {
        std::vector<Line> names;
        for (int c = 0; c < 3; ++c) {
            const std::string name = Level[Slot{c, r}.picture()].name;
            // Half the width is rounded down: a name 41 pixels wide in column 0 starts at 103 - 20
            // = 83.
            names.push_back({103 + 70 * c - width_at_size_8(name) / 2, 15 + 70 * r, white, 8, name});
        }
        const Picture expected = lines_alone(GFX_BOTTOM, names);
        // The band is 14 pixels high and stops just above the row where the slot frames begin, y
        // 29 for row 0, so only names can differ in it.
        EXPECT_TRUE(same_pixels(bottom, expected, {0, 15 + 70 * r, 320, 29 + 70 * r})) << "names of row " << r;
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(thumbnail_shows(bottom, Slot{c, r}, padlock));
    }
}

}  // namespace
