// Which way the window shows the two screens: --layout, --swap and --smooth-scale, and F8 to F10.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace platform {

enum class LayoutKind { stacked, side_by_side, bottom_only };

// How the picture fills the window between whole scales.
enum class ScaleMode {
    crisp_whole,  // whole steps only, black bars around (below 1x the picture still shrinks)
    sharp_fill,   // up by the largest whole step that fits, then down to fill with linear filtering
    smooth,       // straight to any size with linear filtering
};

struct LayoutChoice {
    LayoutKind kind = LayoutKind::stacked;
    bool swapped = false;  // the screens trade places (bottom only then shows the top screen)
    ScaleMode scale = ScaleMode::sharp_fill;

    bool whole_steps() const { return scale == ScaleMode::crisp_whole; }

    friend bool operator==(const LayoutChoice&, const LayoutChoice&) = default;
};

// The names, in turning order (F8, F10).
inline constexpr std::array<std::string_view, 3> scale_mode_names{"crisp", "sharp", "smooth"};
inline constexpr std::array<std::string_view, 3> layout_names{"stacked", "side", "bottom"};

// crisp whole -> sharp fill -> smooth -> crisp whole (F8).
ScaleMode next_scale_mode(ScaleMode mode);
// "crisp", "sharp", "smooth".
std::string_view scale_mode_name(ScaleMode mode);
std::optional<ScaleMode> scale_mode_from_name(std::string_view name);  // in any case

// stacked -> side by side -> bottom only -> stacked.
LayoutKind next_layout(LayoutKind kind);
// "stacked", "side", "bottom".
std::string_view layout_name(LayoutKind kind);
std::optional<LayoutKind> layout_from_name(std::string_view name);  // in any case

}  // namespace platform
