// Seeded random play for long runs: buttons, stylus taps and drags that slide, page turns, B and
// Y, now and then a picture solved on purpose; never SELECT, so the game never quits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "system/host.hpp"

namespace testing_support {

class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

    // The input for the next frame, chosen from the game's state as the last frame left it.
    platform::InputSample next();

    int solves_started() const { return solves_started_; }
    // Solves played out that left the picture solved.
    int solves_finished() const { return solves_finished_; }

private:
    void plan_solve();
    platform::InputSample random_sample();
    platform::InputSample stylus(std::uint32_t keys);
    bool chance(double probability) { return unit_(random_) < probability; }
    int uniform(int least, int most) { return std::uniform_int_distribution<int>(least, most)(random_); }

    std::mt19937_64 random_;
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
    // A solve in progress, in a fixed array so the plan allocates nothing that outlives it.
    std::array<platform::InputSample, 64> plan_{};
    std::size_t plan_size_ = 0;
    std::size_t plan_next_ = 0;
    bool touching_ = false;
    int x_ = 0;
    int y_ = 0;
    int solves_started_ = 0;
    int solves_finished_ = 0;
};

}  // namespace testing_support
