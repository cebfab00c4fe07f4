// The random player's choices: key odds, a stylus that tends to stay down and slide, solve plans.
#include "random_player.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "3ds.h"
#include "game_harness.hpp"
#include "variables.h"

namespace testing_support {
namespace {

// Chance per frame that each key is held; SELECT is never pressed.
// clang-format off
constexpr std::array<std::pair<std::uint32_t, double>, 15> key_odds{{
    {KEY_A, 0.08}, {KEY_B, 0.015}, {KEY_X, 0.02}, {KEY_Y, 0.015}, {KEY_L, 0.05},
    {KEY_R, 0.05}, {KEY_START, 0.02}, {KEY_DRIGHT, 0.04}, {KEY_DLEFT, 0.04}, {KEY_DUP, 0.04},
    {KEY_DDOWN, 0.04}, {KEY_CPAD_RIGHT, 0.02}, {KEY_CPAD_LEFT, 0.02}, {KEY_CPAD_UP, 0.02},
    {KEY_CPAD_DOWN, 0.02},
}};
// clang-format on

constexpr double solve_chance = 0.004;  // per frame of play

}  // namespace

platform::InputSample RandomPlayer::next()
{
    if (plan_size_ > 0 && plan_next_ == plan_size_) {  // a plan just played out
        solves_finished_ += victory;
        plan_size_ = plan_next_ = 0;
    }
    if (plan_size_ == 0 && game_mode && !victory && chance(solve_chance)) plan_solve();
    if (plan_next_ < plan_size_) return plan_[plan_next_++];
    return random_sample();
}

// An idle frame (a stylus still down would turn the first touch into a drag step), the drags
// that restore the board as it is now (at most 15 moves of 3 samples), and an idle frame for the
// victory check.
void RandomPlayer::plan_solve()
{
    const auto moves = testing_support::solving_moves();
    plan_[0] = {};
    std::copy(moves.begin(), moves.end(), plan_.begin() + 1);
    plan_[moves.size() + 1] = {};
    plan_size_ = moves.size() + 2;
    plan_next_ = 0;
    touching_ = false;
    ++solves_started_;
}

platform::InputSample RandomPlayer::random_sample()
{
    std::uint32_t keys = 0;
    for (const auto& [key, odds] : key_odds)
        if (chance(odds)) keys |= key;
    const bool touch_now = touching_ ? chance(0.85) : chance(0.3);
    if (!touch_now) {
        touching_ = false;
        return {keys, 0, 0};
    }
    return stylus(keys);
}

// A new touch lands anywhere on the bottom screen; a held one slides from where it was.
platform::InputSample RandomPlayer::stylus(std::uint32_t keys)
{
    if (touching_) {
        x_ = std::clamp(x_ + uniform(-40, 40), 0, 319);
        y_ = std::clamp(y_ + uniform(-20, 20), 0, 239);
    } else {
        x_ = uniform(0, 319);
        y_ = uniform(0, 239);
    }
    touching_ = true;
    return testing_support::touch(x_, y_, keys);
}

}  // namespace testing_support
