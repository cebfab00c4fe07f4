// The how-to-play text itself.
#include "host/how_to_play.hpp"

#include <array>

namespace platform {
namespace {

// Keeps the rules as a compile-time table of topic and paragraph pairs and hands out a view of it,
// so callers copy nothing and the text stays valid for the whole run. The order of the entries is
// the order a reader gets. The array's size is written out: a ninth entry does not compile until
// the 8 is raised, while removing one without lowering it leaves an empty item at the end.
constexpr std::array<HowToPlayItem, 8> items{{
    {"GOAL", "Each picture's 15 columns are shuffled. Put them back in order to restore the picture."},
    {"OPEN A PICTURE",
     "In the menu, touch a picture twice, or move to it with the D-pad and press A. Each page has EASY pictures on "
     "top, MEDIUM in the middle and HARD below. A padlock means locked."},
    {"DRAG COLUMNS",
     "Touch a column and drag it sideways: the columns between make room. Lift the stylus to drop it. When every "
     "column is in place the picture is solved; A, B, X, Y or a touch goes back to the menu."},
    {"SOLUTION",
     "Hold L or R to see the picture on the top screen: on EASY as long as you like, on MEDIUM for 240 frames "
     "(4 seconds) in all, shown by the red bar, on HARD never."},
    {"Y", "Shuffles the picture again and fills the red bar."},
    {"B", "Back to the menu; the picture stays unsolved."},
    {"PAGES",
     "R and L turn the menu's 9 pages. Pages 1 and 2 are open; solving 10 pictures opens page 3, 15 page 4, and so "
     "on, 40 page 9."},
    {"SELECT", "Quits the game. Solved pictures are kept."},
}};

}  // namespace

std::span<const HowToPlayItem> how_to_play() { return items; }

}  // namespace platform
