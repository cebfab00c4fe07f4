// The whole factor of sharp filling.
#include "window/core/sharp_scaler.hpp"

#include <algorithm>

namespace platform {

int sharp_factor(int size, int target)
{
    if (size <= 0) return 1;
    return std::max(1, (target + size - 1) / size);
}

}  // namespace platform
