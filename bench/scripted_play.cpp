// Playing the game in-process to write down a long, deterministic session of play.
#include "scripted_play.hpp"

#include "game_harness.hpp"
#include "variables.h"

namespace bench {
namespace {

using testing_support::GameHarness;
using testing_support::keys;
using testing_support::touch;

// Plays samples into the game and keeps them, until the script is long enough.
class Player {
public:
    Player(GameHarness& game, std::size_t frame_count) : game_(game), frame_count_(frame_count) {}

    bool full() const { return frames_.size() >= frame_count_; }
    std::vector<platform::InputSample> take_frames() { return std::move(frames_); }

    void play(platform::InputSample sample, int times = 1)
    {
        for (int n = 0; n < times && !full(); ++n) {
            game_.frame(sample);
            frames_.push_back(sample);
        }
    }

private:
    GameHarness& game_;
    std::size_t frame_count_;
    std::vector<platform::InputSample> frames_;
};

void turn_to_page(Player& player, int page)
{
    while (!player.full() && page_courante != page) {
        player.play(keys(page_courante < page ? KEY_R : KEY_L));
        player.play({});
    }
}

// Taps the picture's slot until it opens (the first tap may only select it).
void open_picture(Player& player, int picture)
{
    const int cell = picture % 9;
    for (int tap = 0; tap < 2 && !player.full() && !game_mode; ++tap) {
        player.play(touch(100 + 70 * (cell % 3), 53 + 70 * (cell / 3)));
        player.play({});
    }
}

// Holds L for the preview, then drags one column across the board and back.
void look_and_drag(Player& player)
{
    player.play(keys(KEY_L), 30);
    player.play({});
    player.play(touch(50, 120));
    for (int x = 50; x <= 270; x += 16) player.play(touch(x, 120));
    for (int x = 270; x >= 50; x -= 16) player.play(touch(x, 120));
    player.play({});
}

// True when the board was solved before the script was full.
bool solve_and_leave(Player& player)
{
    for (const platform::InputSample& move : testing_support::solving_moves()) player.play(move);
    const bool solved = victory;
    player.play({}, 20);  // the solved overlay
    player.play(keys(KEY_A));
    player.play({});
    return solved;
}

}  // namespace

ScriptedPlay make_scripted_play(std::size_t frame_count, std::uint32_t seed)
{
    GameHarness game;
    game.start(seed);
    Player player(game, frame_count);
    ScriptedPlay made;
    for (int picture = 0; !player.full(); picture = (picture + 1) % 81) {
        turn_to_page(player, picture / 9);
        open_picture(player, picture);
        if (!game_mode) continue;  // still locked
        look_and_drag(player);
        made.pictures_solved += solve_and_leave(player) ? 1 : 0;
    }
    made.script.frames = player.take_frames();
    made.script.seed = seed;
    made.progress_file = testing_support::read_bytes(game.save_file());
    return made;
}

}  // namespace bench
