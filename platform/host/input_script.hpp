// Input scripts: the buttons and the stylus for each frame of a run, as text a person can write.
//
// One line per frame: `[N*] TOKEN ...`
//   N*      the line stands for N frames in a row (1 <= N <= max_repeat)
//   TOKEN   a key held during the frame: A B X Y L R START SELECT, UP DOWN LEFT RIGHT (the D-pad),
//           CUP CDOWN CLEFT CRIGHT (the Circle Pad), in any case; or `x,y`, the stylus down at that
//           bottom-screen pixel (0..319, 0..239), at most one per line
// An empty line is a frame with nothing held. `#` starts a comment; a line holding only a comment
// is no frame. A line `seed N` before the first frame fixes the clock as --seed N does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "system/host.hpp"

namespace platform {

struct InputScript {
    std::vector<InputSample> frames;  // touch point is 0, 0 in frames without KEY_TOUCH
    std::optional<std::uint64_t> seed;

    friend bool operator==(const InputScript&, const InputScript&) = default;
};

inline constexpr std::uint64_t max_repeat = 1'000'000;
inline constexpr std::uint64_t max_script_frames = 10'000'000;
inline constexpr std::size_t max_script_bytes = 256u * 1024 * 1024;  // a script file is read whole

// A bad line or an unreadable file; what() is "FILE:LINE: what is wrong" (or "FILE: ...").
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Offending text in messages is quoted with quoted_text (short, control characters escaped).
InputScript parse_input_script(std::string_view text, const std::string& file_name);
// Reads the file when it is a regular file of at most max_script_bytes (a FIFO or a device is
// refused, never waited on), or standard input to its end when the file is "-" or /dev/stdin.
InputScript read_input_script(const std::filesystem::path& file);
bool is_standard_input(const std::filesystem::path& file);

// The script as text that parses back to the same frames; runs of equal frames become `N*` lines.
std::string write_input_script(const InputScript& script);

}  // namespace platform
