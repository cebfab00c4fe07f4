// Screenshots: both screens as the handheld shows them (the 400 x 480 canvas), named by the date
// and time, never over an earlier one.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "image/png_encoder.hpp"
#include "render/canvas.hpp"

namespace platform {

// "tesseravoltix-2024-05-01_13-45-07" for that local time.
std::string screenshot_stem(const std::tm& local_time);

// Creates FOLDER/STEM.png, or STEM-2.png, STEM-3.png ... the first name not yet taken, empty,
// and returns it; an existing file is never opened. Throws HostError.
std::filesystem::path claim_screenshot_file(const std::filesystem::path& folder, std::string_view stem);

// Writes the handheld canvas into the folder (made when missing) under the name for `when`;
// returns the file. Throws HostError saying what failed.
std::filesystem::path save_screenshot(const std::filesystem::path& folder, const Canvas& handheld, std::time_t when,
                                      PngEncoder& encoder);

}  // namespace platform
