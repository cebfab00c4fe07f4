// Which way the window shows the two screens: --layout, --swap and --smooth-scale, and F8 to F10.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class LayoutKind { stacked, side_by_side, bottom_only };

struct LayoutChoice {
    LayoutKind kind = LayoutKind::stacked;
    bool swapped = false;     // the screens trade places (bottom only then shows the top screen)
    bool whole_scale = true;  // scale by whole numbers only (below 1x the picture still shrinks)

    friend bool operator==(const LayoutChoice&, const LayoutChoice&) = default;
};

// stacked -> side by side -> bottom only -> stacked.
LayoutKind next_layout(LayoutKind kind);
// "stacked", "side", "bottom".
std::string_view layout_name(LayoutKind kind);
std::optional<LayoutKind> layout_from_name(std::string_view name);

}  // namespace platform
