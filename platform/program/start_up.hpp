// What the handheld's start-up code does around the game's main: options, SD folder, clock, host.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "headless/headless_kind.hpp"
#include "host/host_kind.hpp"

namespace platform {

using GameMain = int (*)();

// Exit statuses of the program besides the game's own.
inline constexpr int exit_failure = 1;
inline constexpr int exit_usage = 2;

// Reads the command line (without the program name), readies the SD folder, the clock and the
// host, runs `game_main`, and stops the services when it returns. Returns the exit status: the
// game's own, 1 when a frame could not be written or something failed, 2 for usage errors.
// `kinds` are the hosts a run may open (the program's list is host_kinds(); the default is a
// build's without a window); `overlay_font` (TrueType bytes that outlive the run) draws the
// window's help and PAUSED hint.
int start_handheld(std::span<const char* const> arguments, GameMain game_main, std::string_view version,
                   std::ostream& out, std::ostream& err, std::span<const HostKind* const> kinds = headless_only(),
                   std::span<const unsigned char> overlay_font = {});

}  // namespace platform
