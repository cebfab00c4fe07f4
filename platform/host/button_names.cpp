// The table of button names.
#include "host/button_names.hpp"

#include <algorithm>
#include <cctype>

#include "3ds.h"

namespace platform {
namespace {

// clang-format off
constexpr std::array<HandheldButton, handheld_button_count> button_table{{
    {"A", KEY_A}, {"B", KEY_B}, {"X", KEY_X}, {"Y", KEY_Y}, {"L", KEY_L}, {"R", KEY_R},
    {"START", KEY_START}, {"SELECT", KEY_SELECT},
    {"UP", KEY_DUP}, {"DOWN", KEY_DDOWN}, {"LEFT", KEY_DLEFT}, {"RIGHT", KEY_DRIGHT},
    {"CUP", KEY_CPAD_UP}, {"CDOWN", KEY_CPAD_DOWN}, {"CLEFT", KEY_CPAD_LEFT}, {"CRIGHT", KEY_CPAD_RIGHT},
}};
// clang-format on

}  // namespace

const std::array<HandheldButton, handheld_button_count>& handheld_buttons() { return button_table; }

// Tries the table in order with same_letters and returns the position, so "start" gives 6, the
// index of START. Callers must check for -1 before they index handheld_buttons().
int button_index(std::string_view name)
{
    for (int i = 0; i < handheld_button_count; ++i) {
        if (same_letters(button_table[i].name, name)) return i;
    }
    return -1;
}

std::string all_button_names()
{
    std::string names;
    for (const auto& button : button_table) {
        // The space goes in before every name but the first, so the text has none at either end.
        if (!names.empty()) names += ' ';
        names += button.name;
    }
    return names;
}

bool same_letters(std::string_view a, std::string_view b)
{
    // Given both ends of both texts, std::equal also compares lengths: "CU" does not match "CUP".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::toupper is undefined for negative values other than EOF, and a plain char above 127
        // may be negative, hence the casts.
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace platform
