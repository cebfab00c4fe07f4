// The layouts' and scale modes' names and the order F10 and F8 turn through them.
#include "host/layout_choice.hpp"

#include <array>
#include <utility>

namespace platform {
namespace {

// Each table lists its values in turning order with their names.
template <typename Value>
using NameTable = std::array<std::pair<Value, std::string_view>, 3>;

constexpr NameTable<LayoutKind> layout_names{{
    {LayoutKind::stacked, "stacked"},
    {LayoutKind::side_by_side, "side"},
    {LayoutKind::bottom_only, "bottom"},
}};

constexpr NameTable<ScaleMode> scale_mode_names{{
    {ScaleMode::crisp_whole, "crisp"},
    {ScaleMode::sharp_fill, "sharp"},
    {ScaleMode::smooth, "smooth"},
}};

// The entry of `value`; the first one for a value the table does not hold.
template <typename Value>
std::size_t index_of(const NameTable<Value>& table, Value value)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].first == value) return i;
    }
    return 0;
}

template <typename Value>
Value next_in(const NameTable<Value>& table, Value value)
{
    return table[(index_of(table, value) + 1) % table.size()].first;
}

template <typename Value>
std::optional<Value> from_name(const NameTable<Value>& table, std::string_view name)
{
    for (const auto& [value, each] : table) {
        if (each == name) return value;
    }
    return std::nullopt;
}

}  // namespace

ScaleMode next_scale_mode(ScaleMode mode) { return next_in(scale_mode_names, mode); }

std::string_view scale_mode_name(ScaleMode mode) { return scale_mode_names[index_of(scale_mode_names, mode)].second; }

std::optional<ScaleMode> scale_mode_from_name(std::string_view name) { return from_name(scale_mode_names, name); }

LayoutKind next_layout(LayoutKind kind) { return next_in(layout_names, kind); }

std::string_view layout_name(LayoutKind kind) { return layout_names[index_of(layout_names, kind)].second; }

std::optional<LayoutKind> layout_from_name(std::string_view name) { return from_name(layout_names, name); }

}  // namespace platform
