// Test seam of the textures: a memory that is short, so that creation fails as on the device.
#pragma once

#include <cstddef>
#include <limits>

namespace platform {

// From now on, textures of more than `bytes` bytes are not created (sf2d_create_texture returns
// null). The default, no limit, is std::numeric_limits<std::size_t>::max().
void limit_texture_memory(std::size_t bytes);

}  // namespace platform
