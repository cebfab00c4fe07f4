// The handheld's buttons by name, as input scripts and keys.ini write them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct HandheldButton {
    std::string_view name;  // as in keys.ini and input scripts: "A", "START", "CUP"
    std::uint32_t key;      // its KEY_* bit
};

inline constexpr int handheld_button_count = 16;
// A B X Y L R START SELECT, the D-pad, the Circle Pad, in that order (also the order a written
// script lists held keys in).
const std::array<HandheldButton, handheld_button_count>& handheld_buttons();

// The entry of handheld_buttons() with this name in any case; -1 for none.
int button_index(std::string_view name);

// "A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN CLEFT CRIGHT", for messages.
std::string all_button_names();

// The same text, upper and lower case alike (ASCII letters only).
bool same_letters(std::string_view a, std::string_view b);

}  // namespace platform
