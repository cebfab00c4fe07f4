// The layouts' and scale modes' names and the order F10 and F8 turn through them.
#include "window/core/layout_choice.hpp"

#include <array>
#include <utility>

#include "host/button_names.hpp"

namespace platform {
namespace {

// Each table lists its values in turning order with their names.
template <typename Value>
using NameTable = std::array<std::pair<Value, std::string_view>, 3>;

constexpr NameTable<LayoutKind> layout_table{{
    {LayoutKind::stacked, layout_names[0]},
    {LayoutKind::side_by_side, layout_names[1]},
    {LayoutKind::bottom_only, layout_names[2]},
}};

constexpr NameTable<ScaleMode> scale_mode_table{{
    {ScaleMode::crisp_whole, scale_mode_names[0]},
    {ScaleMode::sharp_fill, scale_mode_names[1]},
    {ScaleMode::smooth, scale_mode_names[2]},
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
        if (same_letters(each, name)) return value;
    }
    return std::nullopt;
}

}  // namespace

ScaleMode next_scale_mode(ScaleMode mode) { return next_in(scale_mode_table, mode); }

std::string_view scale_mode_name(ScaleMode mode) { return scale_mode_table[index_of(scale_mode_table, mode)].second; }

std::optional<ScaleMode> scale_mode_from_name(std::string_view name) { return from_name(scale_mode_table, name); }

LayoutKind next_layout(LayoutKind kind) { return next_in(layout_table, kind); }

std::string_view layout_name(LayoutKind kind) { return layout_table[index_of(layout_table, kind)].second; }

std::optional<LayoutKind> layout_from_name(std::string_view name) { return from_name(layout_table, name); }

}  // namespace platform
