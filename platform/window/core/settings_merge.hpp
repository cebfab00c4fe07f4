// The kept settings and the command line together: what a run starts with, and what the file
// holds after it.
#pragma once

#include <span>

#include "window/core/settings_file.hpp"

namespace platform {

// The file's settings where the command line gave none. The file's size belongs to its layout:
// a run in another layout, or sized by --scale (`scale_given`), has none (the window is then
// fitted anew), and a run sized by --scale is not maximised.
KeptSettings settings_for_run(const KeptSettings& file, std::span<const GivenSetting> given, bool scale_given);

// What the file should hold after a run that started with `start` and ended with `end`: each
// setting the player changed during the run (its end differs from its start) as it ended, every
// other as the file had it, so a start option never reaches the file. A new layout takes the
// window's size with it.
KeptSettings settings_after_run(const KeptSettings& file, const KeptSettings& start, const KeptSettings& end);

}  // namespace platform
