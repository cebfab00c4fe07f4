// The game started again in the same process (the page's Play again): once its globals are set
// back, it starts as a fresh process would, from the progress it stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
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

// The name an `extern` line declares, where it declares a variable that is not constant data
// (`extern u16 level_courant_top[225];` gives level_courant_top); empty for any other line.
std::string declared_variable(std::string_view line)
{
    constexpr std::string_view keyword = "extern ";
    if (!line.starts_with(keyword)) return {};
    line.remove_prefix(keyword.size());
    if (line.starts_with("const ") || line.starts_with("\"C\"")) return {};
    const auto end = line.find(';');
    if (end == std::string_view::npos) return {};
    line = line.substr(0, std::min(end, line.find('[')));
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    const auto is_name_character = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const auto start = std::find_if_not(line.rbegin(), line.rend(), is_name_character).base();
    return std::string(start, line.end());
}

// The variables a header of the game module declares: every `extern` that is not constant data.
std::set<std::string> declared_variables(const std::filesystem::path& header)
{
    std::set<std::string> names;
    std::ifstream in(header);
    for (std::string line; std::getline(in, line);) {
        if (auto name = declared_variable(line); !name.empty()) names.insert(std::move(name));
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
