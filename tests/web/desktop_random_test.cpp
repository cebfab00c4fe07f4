// The web edition's rand() against this computer's C library, whose sequence it must repeat.
#include <gtest/gtest.h>

#include <cstdlib>

#include "web/desktop_random.hpp"

namespace {

using platform::DesktopRandom;

TEST(DesktopRandom, RepeatsTheCLibrarySequenceForEverySeed)
{
    // 0 counts as 1; seeds from 2^31 up are negative as signed words, which the seeding reads.
    const unsigned int seeds[] = {0u,
                                  1u,
                                  2u,
                                  42u,
                                  127773u,
                                  2147483646u,
                                  2147483647u,
                                  2147483648u,
                                  3000000000u,
                                  4294967295u,
                                  static_cast<unsigned int>(3933964800123ull)};
    for (const unsigned int seed : seeds) {
        DesktopRandom generator;
        generator.seed(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(generator.next(), std::rand()) << "seed " << seed << ", output " << i;
        }
    }
}

TEST(DesktopRandom, UnseededIsSeedOneAndReseedingStartsOver)
{
    DesktopRandom unseeded;
    DesktopRandom reseeded;
    reseeded.seed(99);
    for (int i = 0; i < 50; ++i) reseeded.next();
    reseeded.seed(1);
    std::srand(1);
    for (int i = 0; i < 100; ++i) {
        const int expected = std::rand();
        ASSERT_EQ(unseeded.next(), expected) << i;
        ASSERT_EQ(reseeded.next(), expected) << i;
    }
}

}  // namespace
