// The desktop C library's generator: the 31 words are filled by a Lehmer sequence (16807 modulo
// 2^31 - 1 by Schrage's method, starting from the seed read as a signed 32-bit word, as there),
// the first 310 outputs are thrown away, and each output is the sum of two words 3 apart less its
// lowest bit.
#include "web/desktop_random.hpp"

namespace platform {

void DesktopRandom::seed(unsigned int value)
{
    if (value == 0) value = 1;
    state_[0] = value;
    auto word = static_cast<std::int32_t>(value);
    for (int i = 1; i < degree; ++i) {
        const std::int32_t high = word / 127773;
        const std::int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) word += 2147483647;
        state_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = separation;
    rear_ = 0;
    for (int i = 0; i < 10 * degree; ++i) next();
}

int DesktopRandom::next()
{
    state_[front_] += state_[rear_];
    const std::uint32_t sum = state_[front_];
    front_ = (front_ + 1) % degree;
    rear_ = (rear_ + 1) % degree;
    return static_cast<int>(sum >> 1);
}

}  // namespace platform
