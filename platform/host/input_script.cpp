// Reading and writing input scripts, line by line.
#include "host/input_script.hpp"

#include "render/screens.hpp"

#include <array>
#include <cctype>
#include <sstream>

#include "3ds.h"
#include "host/button_names.hpp"
#include "host/decimal.hpp"
#include "system/quoted_text.hpp"
#include "system/regular_file.hpp"

namespace platform {
namespace {

// The words are views into the line, valid only while the script's text is. None of them is empty.
std::vector<std::string_view> split_words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) return words;
        // For the last word end is npos: substr then takes the rest, and the next search from npos
        // finds nothing and ends the loop.
        const size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// Reads the lines of one script, remembering where it is for the error messages.
class ScriptParser {
public:
    explicit ScriptParser(const std::string& file_name) : file_name_(file_name) {}

    void parse_line(std::string_view line)
    {
        ++line_number_;
        // Lines are split at '\n' alone, so a script with Windows line ends still has a '\r' here,
        // which would otherwise become part of the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto hash = line.find('#');
        const bool has_comment = hash != std::string_view::npos;
        const auto words = split_words(line.substr(0, hash));
        // A line with only a comment is no frame, but a blank line goes on to parse_frame and
        // counts as one frame with nothing held.
        if (words.empty() && has_comment) return;
        if (!words.empty() && same_letters(words[0], "seed")) return parse_seed(words);
        parse_frame(words);
    }

    // Moves the script out, so call it once, after the last line.
    InputScript take() { return std::move(script_); }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw ScriptError(file_name_ + ":" + std::to_string(line_number_) + ": " + what);
    }

    void parse_seed(const std::vector<std::string_view>& words)
    {
        if (!script_.frames.empty()) fail("the seed line must come before the first frame");
        if (script_.seed) fail("a second seed line");
        if (words.size() != 2) fail("write the seed as `seed N`");
        const auto seed = parse_decimal(words[1]);
        if (!seed) fail("the seed '" + quoted_text(words[1]) + "' is not a whole number");
        script_.seed = *seed;
    }

    void parse_frame(const std::vector<std::string_view>& words)
    {
        size_t first_token = 0;
        std::uint64_t repeat = 1;
        // The count is only looked for in the first word. In "A 3*" the second word goes to
        // add_token and fails as an unknown key.
        if (!words.empty() && words[0].back() == '*') {
            repeat = parse_repeat(words[0]);
            first_token = 1;
        }
        InputSample frame;
        // With a count and no tokens, as in "3*", the loop adds nothing and three frames with
        // nothing held are inserted.
        for (size_t i = first_token; i < words.size(); ++i) add_token(frame, words[i]);
        // Checked before the insert, so a script with many large repeats is refused before its
        // frames take up memory.
        if (script_.frames.size() + repeat > max_script_frames) {
            fail("the script is longer than " + std::to_string(max_script_frames) + " frames");
        }
        script_.frames.insert(script_.frames.end(), repeat, frame);
    }

    std::uint64_t parse_repeat(std::string_view word) const
    {
        // Cuts off the '*'. A lone "*" leaves an empty text, which parse_decimal refuses.
        const auto count = parse_decimal(word.substr(0, word.size() - 1));
        if (!count || *count < 1 || *count > max_repeat) {
            fail("the repeat count '" + quoted_text(word) + "' is not N* with N from 1 to " +
                 std::to_string(max_repeat));
        }
        return *count;
    }

    void add_token(InputSample& frame, std::string_view token) const
    {
        // No button name has a comma, so a comma is enough to tell a touch from a key.
        if (token.find(',') != std::string_view::npos) return add_touch(frame, token);
        const int button = button_index(token);
        if (button < 0) fail("unknown key '" + quoted_text(token) + "' (keys: " + all_button_names() + ", or x,y)");
        // Naming a button twice on one line changes nothing, while a second touch is an error.
        frame.keys |= handheld_buttons()[button].key;
    }

    void add_touch(InputSample& frame, std::string_view token) const
    {
        if (frame.keys & KEY_TOUCH) fail("two touches on one line");
        const auto comma = token.find(',');
        const auto x = parse_decimal(token.substr(0, comma));
        // Everything after the first comma must be one number, so "1,2,3" fails here.
        const auto y = parse_decimal(token.substr(comma + 1));
        if (!x || !y) fail("the touch '" + quoted_text(token) + "' is not x,y");
        // Compared as 64-bit numbers, before the casts below: 65536 cast first would become 0 and
        // pass.
        if (*x >= bottom_screen_width || *y >= screen_height) {
            fail("the touch " + quoted_text(token) + " is outside the bottom screen (0..319, 0..239)");
        }
        frame.keys |= KEY_TOUCH;
        frame.touch_x = static_cast<std::uint16_t>(*x);
        frame.touch_y = static_cast<std::uint16_t>(*y);
    }

    // A reference, so the name given to the constructor must outlive the parser.
    const std::string& file_name_;
    int line_number_ = 0;
    InputScript script_;
};

std::string frame_tokens(const InputSample& frame)
{
    std::string tokens;
    // Goes by the table's order, not the script's: a line "B A" is written back as "A B".
    for (const auto& [name, key] : handheld_buttons()) {
        if (frame.keys & key) {
            if (!tokens.empty()) tokens += ' ';
            tokens += name;
        }
    }
    if (frame.keys & KEY_TOUCH) {
        if (!tokens.empty()) tokens += ' ';
        tokens += std::to_string(frame.touch_x) + "," + std::to_string(frame.touch_y);
    }
    return tokens;
}

void write_run(std::ostringstream& out, const InputSample& frame, size_t count)
{
    const std::string tokens = frame_tokens(frame);
    // One frame with nothing held becomes a blank line and five become "5*"; parse_line reads both
    // back as the same frames.
    if (count > 1) out << count << '*' << (tokens.empty() ? "" : " ");
    out << tokens << '\n';
}

bool same_frame(const InputSample& a, const InputSample& b)
{
    if (a.keys != b.keys) return false;
    // The touch point counts only while KEY_TOUCH is set. Otherwise frame_tokens does not write
    // it, and a leftover difference would split a run for nothing.
    return !(a.keys & KEY_TOUCH) || (a.touch_x == b.touch_x && a.touch_y == b.touch_y);
}

}  // namespace

InputScript parse_input_script(std::string_view text, const std::string& file_name)
{
    ScriptParser parser(file_name);
    while (!text.empty()) {
        const auto newline = text.find('\n');
        parser.parse_line(text.substr(0, newline));
        // A newline at the very end leaves no text and so adds no blank frame: "A\n" is one frame,
        // "A\n\n" is two.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
    return parser.take();
}

InputScript read_input_script(const std::filesystem::path& file)
{
    const bool from_standard_input = is_standard_input(file);
    // Both ways of reading stop at max_script_bytes and report failure in the FileText, which is
    // turned into a ScriptError below.
    const FileText text =
        from_standard_input ? read_standard_input(max_script_bytes) : read_regular_file(file, max_script_bytes);
    if (text.ok()) return parse_input_script(text.text, file.string());
    if (text.failure == ReadFailure::too_large) throw ScriptError(file.string() + ": the input script " + text.reason);
    if (text.failure == ReadFailure::not_regular) throw ScriptError(file.string() + ": " + text.reason);
    throw ScriptError(file.string() + ": cannot read the input script (" + text.reason + ")");
}

bool is_standard_input(const std::filesystem::path& file) { return file == "-" || file == "/dev/stdin"; }

std::string write_input_script(const InputScript& script)
{
    std::ostringstream out;
    // The seed has to come first, since parse_seed refuses it after a frame.
    if (script.seed) out << "seed " << *script.seed << '\n';
    const auto& frames = script.frames;
    for (size_t start = 0; start < frames.size();) {
        // Frames A A A B give end 3 and the line "3*A", then "B". A run stops at max_repeat, the
        // largest count parse_repeat accepts, and a longer one continues on the next line.
        size_t end = start + 1;
        while (end < frames.size() && end - start < max_repeat && same_frame(frames[end], frames[start])) ++end;
        write_run(out, frames[start], end - start);
        start = end;
    }
    return out.str();
}

}  // namespace platform
