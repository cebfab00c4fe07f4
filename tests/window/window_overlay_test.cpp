// What the window draws over the game, drawn off screen with the game's font: the how-to-play
// page holds every topic of the rules, none of it running off the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/how_to_play.hpp"
#include "window/window_overlay.hpp"
#include "window/window_view.hpp"

namespace {

// Read in binary so that no byte is changed. A file that cannot be opened gives an empty vector,
// not an error.
std::vector<unsigned char> game_font()
{
    std::ifstream file(GAME_FONT_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

constexpr std::uint32_t yellow = 0xFFFF00FF;  // the titles' and topics' colour

// Wants full alpha in the low byte, then compares the other 24 bits as one number, so red weighs
// most: yellow 0xFFFF00 counts as ink, but pure green 0x00FF00 does not.
bool inked(std::uint32_t pixel) { return (pixel & 0xFF) == 0xFF && (pixel >> 8) > 0x808080; }

TEST(WindowOverlay, TheHowToPlayPageHoldsEveryTopicAndNothingRunsOffIt)
{
    const std::vector<unsigned char> font = game_font();
    ASSERT_FALSE(font.empty());
    platform::WindowOverlay overlay(font, platform::default_key_config(), std::nullopt);
    const platform::Canvas* page = overlay.draw({.help = platform::HelpPage::how_to_play});
    ASSERT_NE(page, nullptr);

    // The bands of rows with yellow ink at the left: the page's title, then one per topic.
    int bands = 0;
    // Carries over from the row above, so a band counts once, at its first row: yellow on rows 10
    // to 18 adds one, and a row without yellow must come before the next.
    bool in_band = false;
    int last_inked_row = 0;
    for (int y = 0; y < page->height; ++y) {
        bool topic_ink = false;
        // Only columns 2 to 79 are searched, and only for the exact yellow, so a row whose yellow
        // lies further right starts no band.
        for (int x = 2; x < 80; ++x) topic_ink = topic_ink || page->at(x, y) == yellow;
        if (topic_ink && !in_band) ++bands;
        in_band = topic_ink;
        for (int x = 2; x < page->width - 2; ++x) {
            if (inked(page->at(x, y))) last_inked_row = y;
        }
    }
    EXPECT_EQ(bands, 1 + static_cast<int>(platform::how_to_play().size())) << "the title and each topic";
    EXPECT_LT(last_inked_row, page->height - 4) << "the last line stands inside the page";
    for (int y = 2; y < page->height - 2; ++y) {
        // These are the three columns just inside the outermost two: on a page 400 wide, 395 to
        // 397.
        for (int x = page->width - 5; x < page->width - 2; ++x) {
            EXPECT_FALSE(inked(page->at(x, y))) << "a line runs off the right edge at row " << y;
        }
    }
}

TEST(WindowOverlay, F1TurnsFromTheRulesToTheKeysAndTheQuestionCoversThePause)
{
    const std::vector<unsigned char> font = game_font();
    platform::WindowOverlay overlay(font, platform::default_key_config(), std::nullopt);
    // Copies the pixels out so that one drawing can be compared with a later one. A null canvas
    // becomes an empty vector, and the copy takes rows to follow each other without gaps.
    const auto pixels = [&](const platform::OverlayContent& content) {
        const platform::Canvas* canvas = overlay.draw(content);
        return canvas ? std::vector<std::uint32_t>(canvas->pixels, canvas->pixels + canvas->width * canvas->height)
                      : std::vector<std::uint32_t>{};
    };
    EXPECT_TRUE(pixels({}).empty()) << "nothing to show: no overlay";
    const auto rules = pixels({.help = platform::HelpPage::how_to_play});
    const auto keys = pixels({.help = platform::HelpPage::keys});
    EXPECT_NE(rules, keys);
    const auto question = pixels({.quit_question = true});
    EXPECT_EQ(pixels({.paused = true, .quit_question = true}), question) << "the question hides the PAUSED box";
    // Shows that the pause alone looks different; otherwise the equality above could hold without
    // the question hiding anything.
    EXPECT_NE(question, pixels({.paused = true}));
}

}  // namespace
