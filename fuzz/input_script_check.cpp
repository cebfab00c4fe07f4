// The input script checks: error messages that name the line, frames within the screen and the
// known keys, and write_input_script's text reading back to the same script.
#include "input_script_check.hpp"

#include <string_view>

#include "3ds.h"
#include "host/input_script.hpp"

namespace fuzz {
namespace {

// Every key bit a parsed frame may carry. A key the parser learns has to be added here too, or
// scripts using it are reported as holding an unknown bit.
constexpr std::uint32_t known_keys = KEY_A | KEY_B | KEY_X | KEY_Y | KEY_L | KEY_R | KEY_START | KEY_SELECT | KEY_DUP |
                                     KEY_DDOWN | KEY_DLEFT | KEY_DRIGHT | KEY_CPAD_UP | KEY_CPAD_DOWN | KEY_CPAD_LEFT |
                                     KEY_CPAD_RIGHT | KEY_TOUCH;
const std::string file_name = "fuzz.txt";

std::string frame_problem(const platform::InputSample& frame)
{
    if (frame.keys & ~known_keys) return "a frame holds an unknown key bit";
    // Without KEY_TOUCH both coordinates must be 0, so a position left over from an earlier touch
    // counts as a problem.
    if (!(frame.keys & KEY_TOUCH) && (frame.touch_x != 0 || frame.touch_y != 0)) return "a touch point without a touch";
    // The bottom screen is 320 by 240 pixels counted from 0, so 319 and 239 are the last that
    // pass.
    if (frame.touch_x > 319 || frame.touch_y > 239) return "a touch outside the bottom screen";
    return {};
}

}  // namespace

std::string input_script_problem(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    platform::InputScript script;
    try {
        script = platform::parse_input_script(text, file_name);
    } catch (const platform::ScriptError& error) {
        const std::string_view message = error.what();
        if (!message.starts_with(file_name + ":"))
            return "an error that does not name the file: " + std::string(message);
        // Refusing the text is a valid outcome as long as the message starts with "fuzz.txt:".
        // Only a ScriptError is accepted this way; another exception type leaves the function.
        return {};
    }
    if (script.frames.size() > platform::max_script_frames) return "more frames than a script may hold";
    for (const auto& frame : script.frames) {
        if (auto problem = frame_problem(frame); !problem.empty()) return problem;
    }
    const std::string written = platform::write_input_script(script);
    try {
        // Compares the parsed scripts, not the texts, so the writer is free to lay a script out
        // differently from the input.
        if (platform::parse_input_script(written, file_name) != script)
            return "the written script reads back differently";
    } catch (const platform::ScriptError& error) {
        return std::string("the written script does not read back: ") + error.what();
    }
    return {};
}

}  // namespace fuzz
