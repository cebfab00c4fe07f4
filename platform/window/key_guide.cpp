// The guide's rows, made from the key config, the hotkey table and the gamepad layout.
#include "window/key_guide.hpp"

#include <array>

#include "window/hotkeys.hpp"

namespace platform {
namespace {

// Builds the rows of the controls help and lays them out as text. button_guide walks the fixed
// table below and looks up each row's keys in the config, so rebound keys show, while the gamepad
// column stays as written here. window_key_guide takes its rows from the hotkey table, and
// key_guide_text joins both guides in padded columns.
struct ControlRow {
    const char* control;
    std::array<int, 4> buttons;  // handheld_buttons() entries, -1 for none
    const char* pad;
};

// The numbers index config.keys, so they must follow the order of handheld_buttons(), from A at 0
// to the Circle Pad's right at 15. A pair is shown in the order given: {8, 9} reads "Up / Down"
// with the default keys.
constexpr std::array<ControlRow, 12> control_rows{{
    {"A", {0, -1, -1, -1}, "east (A on Nintendo pads)"},
    {"B", {1, -1, -1, -1}, "south"},
    {"X", {2, -1, -1, -1}, "north"},
    {"Y", {3, -1, -1, -1}, "west"},
    {"L", {4, -1, -1, -1}, "left shoulder or trigger"},
    {"R", {5, -1, -1, -1}, "right shoulder or trigger"},
    {"START", {6, -1, -1, -1}, "start"},
    {"SELECT (quit)", {7, -1, -1, -1}, "back"},
    {"D-pad up down", {8, 9, -1, -1}, "d-pad"},
    {"D-pad left right", {10, 11, -1, -1}, "d-pad"},
    {"Circle Pad up down", {12, 13, -1, -1}, "left stick"},
    {"Circle Pad left right", {14, 15, -1, -1}, "left stick"},
}};

// "A, Keypad 6"; "-" for no key.
std::string names_of(const std::vector<SDL_Keycode>& keys)
{
    std::string names;
    for (const SDL_Keycode key : keys) {
        if (!names.empty()) names.append(", ");
        names.append(key_name(key));
    }
    // The dash also keeps pairs readable: callers put " / " only after text that is not empty, so
    // a D-pad up without keys gives "- / Down" and not a lone "Down".
    if (names.empty()) names.assign(1, '-');
    return names;
}

// "A, Keypad 6" for one button; "Up / Down" for a pair, each side's keys joined by ", ".
std::string keys_of(const KeyConfig& config, const std::array<int, 4>& buttons)
{
    std::string text;
    for (const int button : buttons) {
        if (button < 0) continue;
        if (!text.empty()) text.append(" / ");
        text.append(names_of(config.keys[button]));
    }
    return text;
}

// "T / G / F / H" for up, down, left, right.
std::string pointer_keys_of(const KeyConfig& config)
{
    std::string text;
    for (const int key : {pointer_up, pointer_down, pointer_left, pointer_right}) {
        if (!text.empty()) text.append(" / ");
        text.append(names_of(config.pointer[key]));
    }
    return text;
}

// Never cuts: longer text stays whole and pushes the next column right, with the added space
// between them. "A" at width 22 becomes 23 characters.
std::string padded(std::string text, size_t width)
{
    if (text.size() < width) text.resize(width, ' ');
    return text + ' ';
}

}  // namespace

std::vector<GuideRow> button_guide(const KeyConfig& config)
{
    std::vector<GuideRow> rows;
    for (const ControlRow& row : control_rows) rows.push_back({row.control, keys_of(config, row.buttons), row.pad});
    rows.push_back({"stylus", "left mouse button on the bottom screen", ""});
    // With the default keys this reads "T / G / F / H, Space: stylus".
    rows.push_back({"stylus pointer",
                    pointer_keys_of(config) + ", " + names_of(config.pointer[pointer_stylus]) + ": stylus",
                    "right stick, click: stylus"});
    return rows;
}

std::vector<WindowKeyRow> window_key_guide()
{
    std::vector<WindowKeyRow> rows;
    for (const Hotkey& hotkey : hotkeys()) {
        std::string keys = key_name(hotkey.key);
        // Alt+Enter has no table entry, as host_action matches it separately, so it is added here
        // to whichever key has the fullscreen action.
        if (hotkey.action == HostAction::fullscreen) keys += ", Alt+Enter";
        rows.push_back({keys, std::string(hotkey.what)});
    }
    return rows;
}

std::string key_guide_text(const KeyConfig& config)
{
    std::string text = "  " + padded("handheld", 22) + padded("keyboard", 28) + "gamepad\n";
    for (const GuideRow& row : button_guide(config)) {
        // Without pad text the keys end the line, and padding them would only leave trailing
        // spaces.
        const std::string keys = row.pad.empty() ? row.keys : padded(row.keys, 28) + row.pad;
        text += "  " + padded(row.control, 22) + keys + "\n";
    }
    text += "\n";
    for (const WindowKeyRow& row : window_key_guide()) text += "  " + padded(row.keys, 22) + row.what + "\n";
    return text;
}

}  // namespace platform
