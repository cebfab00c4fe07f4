// Whole handheld frames compared pixel for pixel with the PNGs kept in tests/golden.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "render/canvas.hpp"

namespace golden {

// The environment variable that makes the comparison write the golden file instead.
inline constexpr const char* update_variable = "TESSERAVOLTIX_UPDATE_GOLDEN";

// Puts both screens on the 400 x 480 handheld canvas and compares it with tests/golden/NAME.png.
// On a difference, writes NAME-actual.png and NAME-difference.png to the build folder and names
// them, with the count of differing pixels and the first one. With TESSERAVOLTIX_UPDATE_GOLDEN=1
// it writes the golden file and succeeds.
testing::AssertionResult matches_golden(const platform::Canvas& top, const platform::Canvas& bottom,
                                        const std::string& name);

}  // namespace golden
