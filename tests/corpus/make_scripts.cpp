// corpus-scripts FOLDER: writes the corpus's generated input scripts (NAME.script) into FOLDER.
// Each is played here, in the game's own functions with the same seed as the program will use,
// so that the drags that solve a picture are known: the shuffles come out alike in the program.
// The frames' digests and the final progress file come from the program itself
// (tests/corpus/check.sh --renew), not from here.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "3ds.h"
#include "game_harness.hpp"
#include "host/input_script.hpp"
#include "random_player.hpp"
#include "variables.h"

namespace {

using platform::InputSample;
using testing_support::keys;
using testing_support::touch;

// Plays samples in the harness and keeps them as the script's frames.
class Recorder {
public:
    explicit Recorder(std::uint32_t seed)
    {
        script_.seed = seed;
        game_.start(seed);
    }

    void play(const InputSample& sample, int frames = 1)
    {
        for (int n = 0; n < frames; ++n) {
            script_.frames.append(sample);
            if (!game_.frame(sample)) ended_ = true;
        }
    }
    // A key pressed for one frame, then let go.
    void press(std::uint32_t key)
    {
        play(keys(key));
        play({});
    }
    void tap(int x, int y)
    {
        play(touch(x, y));
        play({});
    }
    // From the menu, with the cursor on the picture: opens it (A, then a frame of play, which
    // checks for a shuffle that happens to restore the picture).
    void open_under_cursor(int picture)
    {
        press(KEY_A);
        if (!game_mode || niveau_courant != picture) throw std::logic_error("the menu did not open the picture");
    }
    // From play: the drags that restore the board; the last release solves and saves. With
    // `last_release` the last frame holds those keys instead of nothing.
    void solve(std::uint32_t last_release = 0)
    {
        auto moves = testing_support::solving_moves();
        if (!moves.empty()) moves.back() = keys(last_release);
        for (const auto& sample : moves) play(sample);
        if (!victory) throw std::logic_error("the solving moves did not solve the picture");
    }
    // Moves the menu cursor from its cell to `cell` of the same page with the D-pad.
    void move_cursor(int cell)
    {
        while (select % 3 < cell % 3) press(KEY_DRIGHT);
        while (select % 3 > cell % 3) press(KEY_DLEFT);
        while (select / 3 < cell / 3) press(KEY_DDOWN);
        while (select / 3 > cell / 3) press(KEY_DUP);
    }

    bool ended() const { return ended_; }
    std::string text() const { return platform::write_input_script(script_); }

private:
    testing_support::GameHarness game_;
    platform::InputScript script_;
    bool ended_ = false;
};

// The menu on a first start: every page browsed with R and L (the locked ones show how many
// pictures are still to solve), the cursor moved in every direction and against the edges,
// touches on cells, beside them and on a locked picture, a picture opened and left with B.
std::string first_start()
{
    Recorder game(11);
    game.play({}, 30);
    for (const auto key : {KEY_DRIGHT, KEY_DRIGHT, KEY_DRIGHT, KEY_DDOWN, KEY_DDOWN, KEY_DDOWN, KEY_DLEFT, KEY_DUP})
        game.press(key);
    game.tap(230, 110);  // cell 5: the cursor moves there
    game.tap(130, 90);   // between the cells: nothing
    if (!menu_mode || select != 5) throw std::logic_error("the menu's cursor is not on cell 5");
    for (int page = 1; page <= 8; ++page) {
        game.press(KEY_R);
        game.play({}, 8);
    }
    game.press(KEY_R);   // page 9 is the last
    game.tap(230, 180);  // a locked picture, selected
    game.tap(230, 180);  // and not opened
    game.press(KEY_A);
    if (!menu_mode || page_courante != 8) throw std::logic_error("a locked picture was opened");
    for (int page = 7; page >= 0; --page) game.press(KEY_L);
    game.press(KEY_L);  // page 1 is the first
    game.tap(90, 40);   // cell 0
    game.tap(90, 40);   // opens picture 0
    if (!game_mode || niveau_courant != 0) throw std::logic_error("picture 0 did not open");
    game.play({}, 10);
    game.press(KEY_B);
    game.play({}, 10);
    return game.text();
}

// Every picture opened and solved in catalogue order, each left with A: every page is unlocked
// on the way (the tenth solve opens page 3, and so on up to the fortieth and page 9).
std::string every_picture()
{
    Recorder game(2024);
    for (int picture = 0; picture < 81; ++picture) {
        if (picture > 0 && picture % 9 == 0) game.press(KEY_R);
        game.move_cursor(picture % 9);
        game.open_under_cursor(picture);
        if (!victory) game.solve();
        game.press(KEY_A);
    }
    game.play({}, 5);
    return game.text();
}

// The solution preview: EASY's has no end, also during a drag; MEDIUM's ends after 240 frames
// and Y (a new shuffle) gives them back; HARD refuses it. Each puzzle is left with B.
std::string previews()
{
    Recorder game(7);
    game.open_under_cursor(0);  // EASY
    game.play(keys(KEY_L), 300);
    game.play(touch(100, 120, KEY_R));
    game.play(touch(200, 120, KEY_R), 5);
    game.play({});
    game.press(KEY_B);
    game.move_cursor(3);  // MEDIUM
    game.open_under_cursor(3);
    game.play(keys(KEY_R), 150);
    game.play({}, 5);
    game.play(keys(KEY_L), 110);  // 240 in all: the preview is gone for this shuffle
    game.play(keys(KEY_R), 10);
    game.press(KEY_Y);
    game.play(keys(KEY_R), 20);
    game.press(KEY_B);
    game.move_cursor(6);  // HARD
    game.open_under_cursor(6);
    game.play(keys(KEY_L | KEY_R), 30);
    game.press(KEY_Y);
    game.play(keys(KEY_L), 10);
    game.press(KEY_B);
    game.play({}, 5);
    return game.text();
}

// SELECT in the frame of the release that solves a picture: it is marked and saved, then the
// game ends.
std::string select_while_solving()
{
    Recorder game(5);
    game.move_cursor(1);
    game.open_under_cursor(1);
    if (victory) throw std::logic_error("seed 5 shuffles picture 1 solved");
    game.solve(KEY_SELECT);
    if (!game.ended()) throw std::logic_error("SELECT did not end the game");
    return game.text();
}

// Seeded random play: buttons, taps and drags, page turns, B and Y, now and then a solve.
std::string random_run()
{
    Recorder game(99);
    testing_support::RandomPlayer player(20270102);
    for (int frame = 0; frame < 4000; ++frame) game.play(player.next());
    return game.text();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: corpus-scripts FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<std::pair<const char*, std::function<std::string()>>> scripts = {
        {"first-start", first_start}, {"every-picture", every_picture},
        {"previews", previews},       {"select-while-solving", select_while_solving},
        {"random-run", random_run},
    };
    try {
        for (const auto& [name, make] : scripts) {
            const auto file = folder / (std::string(name) + ".script");
            std::ofstream(file) << make();
            std::cout << file.string() << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "corpus-scripts: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
