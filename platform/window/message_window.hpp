// A window that only says why the game cannot start (another game holds the SD folder), for a
// player who started it from a menu and sees no standard error.
#pragma once

#include <span>
#include <string_view>

namespace platform {

// Shows `message` in the game's font (TrueType bytes; without them the window stays blank) until
// the player closes the window or presses a key or a button. Returns at once without a display.
void show_message_window(std::string_view message, std::span<const unsigned char> font);

}  // namespace platform
