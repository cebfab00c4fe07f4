// The window as start-up sees it: what it hands the window, and what it asks of it. The window
// host fills one in (window/window_kind.hpp); a build without a window has none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "host/options.hpp"
#include "host/script_frames.hpp"
#include "system/host.hpp"

namespace platform {

// What start-up hands the window when a run opens one.
struct WindowRun {
    const Options& options;
    std::optional<ScriptFrames> script_frames;    // the input script's, when --input is given
    std::uint64_t record_seed;                    // the clock's fixed reading, for --record
    std::ostream& messages;                       // notes for the player
    std::span<const unsigned char> overlay_font;  // TrueType bytes for its help and PAUSED
    std::optional<std::string> notice{};          // shown as the window opens: why there is no SD folder
};

// The window as start-up sees it. A build without a window has none, and then only --headless runs.
struct WindowKind {
    // Its options, for reading the command line and the help.
    std::span<const OptionRow> (*options)();
    // Opens the window; throws NoDisplayError without a display, HostError when it cannot draw.
    std::unique_ptr<Host> (*open)(const WindowRun& run);
    // The window's keys and screenshot folder, as --help lists them.
    std::string (*help)();
    // What would fail only when the run ends is found before the game starts: a --record file
    // that cannot be written there, or that is in the SD folder (none: progress kept in memory).
    // Throws UsageError.
    void (*check_before_start)(const Options& options, const std::optional<std::filesystem::path>& sdmc_folder);
    // Whether the run needs the clock fixed (a recording replays alike only with its seed).
    bool (*fixes_clock)(const Options& options);
    // Shows a message that stops the run in a window of its own, for a player who started the
    // game from a menu and sees no standard error (returns at once without a display).
    void (*show_message)(std::string_view message, std::span<const unsigned char> font);
};

}  // namespace platform
