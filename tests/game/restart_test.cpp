// The game started again in the same process (the page's Play again): once its globals are set
// back, it starts as a fresh process would, from the progress it stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "3ds.h"
#include "game_harness.hpp"
#include "game_steps.hpp"
#include "host/game_globals.hpp"
#include "variables.h"

namespace {

using platform::InputSample;
using testing_support::GameHarness;
using testing_support::keys;
using testing_support::touch;

// The variables a header of the game module declares: every `extern` that is not constant data.
std::set<std::string> declared_variables(const std::filesystem::path& header)
{
    static const std::regex declaration(R"(^extern\s+(?!const\b)(?!"C")[\w\s\*]*?\b(\w+)\s*(\[[^\]]*\]\s*)*;)");
    std::set<std::string> names;
    std::ifstream in(header);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, declaration)) names.insert(match[1]);
    }
    return names;
}

TEST(GameGlobals, TheTableHoldsEveryVariableTheGameDeclaresOnce)
{
    std::set<std::string> declared;
    for (const char* header : {"variables.h", "niveau.h"}) {
        const auto names = declared_variables(std::filesystem::path(GAME_SOURCE_DIR) / header);
        ASSERT_FALSE(names.empty()) << header;
        declared.insert(names.begin(), names.end());
    }
    std::multiset<std::string> listed;
    for (const auto& global : platform::game_globals()) listed.insert(std::string(global.name));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), declared);
    for (const auto& name : declared) EXPECT_EQ(listed.count(name), 1u) << name;
}

// Both screens as pixels.
struct Screens {
    std::vector<std::uint32_t> top, bottom;
    bool operator==(const Screens&) const = default;
};

Screens screens_of(const GameHarness& game)
{
    const auto pixels = [](const platform::Canvas& canvas) {
        return std::vector<std::uint32_t>(canvas.pixels, canvas.pixels + canvas.width * canvas.height);
    };
    return {pixels(game.top()), pixels(game.bottom())};
}

// What a new game is shown from its first frame: the menu, the cursor moved, a picture opened
// with the solution held, a column picked up and dragged.
std::vector<Screens> first_frames(GameHarness& game)
{
    const std::vector<InputSample> inputs{{},
                                          keys(KEY_RIGHT),
                                          {},
                                          keys(KEY_DOWN),
                                          {},
                                          keys(KEY_A),
                                          keys(KEY_L),
                                          keys(KEY_L),
                                          touch(game_steps::board_x(3), game_steps::board_y),
                                          touch(game_steps::board_x(9), game_steps::board_y),
                                          {}};
    std::vector<Screens> frames;
    for (const InputSample& input : inputs) {
        game.frame(input);
        frames.push_back(screens_of(game));
    }
    return frames;
}

constexpr std::uint32_t seed = 77;

TEST(GameGlobals, AGameStartedAgainAfterPlayBeginsAsAFreshProcessWould)
{
    std::vector<std::uint8_t> progress;
    std::vector<Screens> started_again;
    {
        GameHarness game;
        game.start(seed);
        // A page turned, the cursor moved, a picture solved, another opened and left mid-drag.
        for (const std::uint32_t key : {KEY_R, KEY_DOWN, KEY_RIGHT}) {
            game.frame(keys(key));
            game.frame();
        }
        game.frame(keys(KEY_A));
        ASSERT_TRUE(game_mode) << "picture " << selected << " did not open";
        game.frame(keys(KEY_L));
        game_steps::solve_with_moves(game);
        ASSERT_TRUE(victory);
        game.frame(keys(KEY_B));
        game.frame(keys(KEY_UP));
        game.frame(keys(KEY_A));
        game.frame(touch(game_steps::board_x(2), game_steps::board_y));
        game.frame(touch(game_steps::board_x(5), game_steps::board_y));
        game.frame(touch(game_steps::board_x(5), game_steps::board_y, KEY_B));
        ASSERT_TRUE(menu_mode && down_mode && held_mode && page_courante == 1 && select != 0);
        EXPECT_FALSE(game.frame(keys(KEY_SELECT)));

        progress = testing_support::read_bytes(game.save_file());
        ASSERT_EQ(game_steps::finished_count(), 1);
        game.restart(seed);
        started_again = first_frames(game);
    }
    GameHarness fresh;
    testing_support::write_bytes(fresh.save_file(), progress);
    fresh.start(seed);
    const std::vector<Screens> fresh_frames = first_frames(fresh);
    ASSERT_EQ(started_again.size(), fresh_frames.size());
    for (std::size_t frame = 0; frame < fresh_frames.size(); ++frame)
        EXPECT_TRUE(started_again[frame] == fresh_frames[frame]) << "frame " << frame << " differs";
}

}  // namespace
