// rand() and srand() for the web edition only: the desktop C library's sequence in place of the
// browser's, so that the same seed shuffles the game's columns the same way everywhere.
#include <cstdlib>

#include "web/desktop_random.hpp"

static_assert(RAND_MAX == platform::DesktopRandom::max, "the game expects RAND_MAX to match the desktop's");

namespace {
platform::DesktopRandom shared_generator;  // the C library's one state, as rand() has it
}

extern "C" {

void srand(unsigned int seed) { shared_generator.seed(seed); }

int rand(void) { return shared_generator.next(); }
}
