// Telling OpenGL drawn on the processor from OpenGL on a graphics card, by its GL_RENDERER string.
#include "window/window_renderer.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

TEST(WindowRenderer, SoftwareRasterisersAreToldFromGraphicsCards)
{
    const std::pair<std::string_view, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon Graphics (renoir, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : cases) EXPECT_EQ(platform::is_software_rasteriser(name), software) << name;
}

}  // namespace
