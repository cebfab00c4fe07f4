// A kind of host as start-up sees it: its options, how it opens, its help lines. Each host's folder
// fills one in (headless/headless_kind.hpp, window/window_kind.hpp); the program lists them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/option_table.hpp"
#include "host/script_frames.hpp"
#include "system/host.hpp"

namespace platform {

struct Options;

// What start-up hands a host when a run opens one.
struct HostRun {
    const Options& options;
    std::optional<ScriptFrames> script_frames;    // the input script's, when --input is given
    std::uint64_t record_seed;                    // the clock's fixed reading, for --record
    std::ostream& messages;                       // notes for the player
    std::span<const unsigned char> overlay_font;  // TrueType bytes for the window's help and PAUSED
    std::optional<std::string> notice{};          // shown as the window opens: why there is no SD folder
};

// One kind of host. The functions marked "none" may be left out.
struct HostKind {
    // The option that picks it ("--headless"); empty: the kind a run opens when no option picks one.
    std::string_view picked_by;
    // Its options, for reading the command line, the help and the manual page.
    std::span<const OptionRow> (*options)();
    // Its options checked as a whole once the line is read (`all`: every option given, in order;
    // the run's kind in Options::host). Throws UsageError.
    void (*check_options)(const Options& options, const std::vector<GivenOption>& all);
    // Opens it; throws NoDisplayError without a display, HostError when it cannot draw or write.
    std::unique_ptr<Host> (*open)(const HostRun& run);
    // Its part of --help (the window's keys and screenshot folder); none: nothing more.
    std::string (*help)() = nullptr;
    // What would fail only when the run ends is found before the game starts (the window: a
    // --record file that cannot be written there, or that is in the SD folder; none: no SD folder).
    // Throws UsageError. None: nothing to check.
    void (*check_before_start)(const Options& options,
                               const std::optional<std::filesystem::path>& sdmc_folder) = nullptr;
    // Whether the run needs the clock fixed (a recording replays alike only with its seed); none: never.
    bool (*fixes_clock)(const Options& options) = nullptr;
    // Shows a message that stops the run in a window of its own, for a player who started the
    // game from a menu and sees no standard error (returns at once without a display). None: the
    // player reads standard error.
    void (*show_message)(std::string_view message, std::span<const unsigned char> font) = nullptr;
};

}  // namespace platform
