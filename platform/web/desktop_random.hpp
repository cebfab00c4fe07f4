// The desktop C library's rand(): an additive feedback generator over 31 words, seeded by srand.
// The browser's C library has a different rand(), so the web edition carries this one: a seed
// then shuffles the columns alike on the desktop and in the browser.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class DesktopRandom {
public:
    static constexpr int max = 2147483647;  // RAND_MAX of the desktop C library

    DesktopRandom() { seed(1); }
    // srand(seed): 0 counts as 1.
    void seed(unsigned int value);
    // rand(): 0..max.
    int next();

private:
    static constexpr int degree = 31;
    static constexpr int separation = 3;

    std::array<std::uint32_t, degree> state_{};
    int front_ = separation;  // the word that takes the sum
    int rear_ = 0;            // the word added to it
};

}  // namespace platform
