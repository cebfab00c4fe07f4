// The error a host throws when it cannot start (a dump folder that cannot be made, a window
// that cannot be drawn into).
#pragma once

#include <stdexcept>

namespace platform {

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
