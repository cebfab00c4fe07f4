// A Canvas with its own pixels, for tests that paint off the screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/canvas.hpp"

namespace test_support {

struct OwnedCanvas {
    std::vector<std::uint32_t> pixels;
    platform::Canvas canvas;

    OwnedCanvas(int width, int height, std::uint32_t colour)
        : pixels(static_cast<std::size_t>(width) * height, colour), canvas{pixels.data(), width, height}
    {
    }
    OwnedCanvas(const OwnedCanvas&) = delete;
    OwnedCanvas& operator=(const OwnedCanvas&) = delete;
};

}  // namespace test_support
