// The error the window throws when there is no display to open it on.
#pragma once

#include <stdexcept>

namespace platform {

// There is no display to open a window on (SDL's video does not start, or no window opens).
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
