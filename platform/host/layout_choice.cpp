// The layouts' names and their order.
#include "host/layout_choice.hpp"

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<LayoutKind, std::string_view>, 3> layout_names{{
    {LayoutKind::stacked, "stacked"},
    {LayoutKind::side_by_side, "side"},
    {LayoutKind::bottom_only, "bottom"},
}};

}  // namespace

ScaleMode next_scale_mode(ScaleMode mode)
{
    switch (mode) {
    case ScaleMode::crisp_whole:
        return ScaleMode::sharp_fill;
    case ScaleMode::sharp_fill:
        return ScaleMode::smooth;
    case ScaleMode::smooth:
    default:
        return ScaleMode::crisp_whole;
    }
}

std::string_view scale_mode_name(ScaleMode mode)
{
    switch (mode) {
    case ScaleMode::crisp_whole:
        return "crisp";
    case ScaleMode::smooth:
        return "smooth";
    case ScaleMode::sharp_fill:
    default:
        return "sharp";
    }
}

std::optional<ScaleMode> scale_mode_from_name(std::string_view name)
{
    for (const ScaleMode mode : {ScaleMode::crisp_whole, ScaleMode::sharp_fill, ScaleMode::smooth}) {
        if (scale_mode_name(mode) == name) return mode;
    }
    return std::nullopt;
}

LayoutKind next_layout(LayoutKind kind)
{
    switch (kind) {
    case LayoutKind::stacked:
        return LayoutKind::side_by_side;
    case LayoutKind::side_by_side:
        return LayoutKind::bottom_only;
    case LayoutKind::bottom_only:
    default:
        return LayoutKind::stacked;
    }
}

std::string_view layout_name(LayoutKind kind)
{
    for (const auto& [each, name] : layout_names) {
        if (each == kind) return name;
    }
    return "stacked";
}

std::optional<LayoutKind> layout_from_name(std::string_view name)
{
    for (const auto& [kind, each] : layout_names) {
        if (each == name) return kind;
    }
    return std::nullopt;
}

}  // namespace platform
