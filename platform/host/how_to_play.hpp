// How to play, for a player who has never held the handheld: the window's F1 shows it, and the
// web page its help. Written in the handheld's button names; each host shows its own key map.
#pragma once

#include <span>
#include <string_view>

namespace platform {

struct HowToPlayItem {
    std::string_view topic;  // "GOAL", "Y"
    std::string_view text;   // one paragraph, without line breaks
};

// The rules in the order a new player needs them.
std::span<const HowToPlayItem> how_to_play();

}  // namespace platform
