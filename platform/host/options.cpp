// Reading the command line, checking it as a whole, and the help text.
#include "host/options.hpp"

#include <string_view>

#include "host/decimal.hpp"

namespace platform {
namespace {

// One option and its value as they stand on the command line.
struct Argument {
    std::string_view name;                  // with the dashes, without "=value"
    std::optional<std::string_view> value;  // given after '=' or taken from the next argument
};

class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const char* const> arguments) : arguments_(arguments) {}

    bool done() const { return next_ >= arguments_.size(); }

    Argument next_option()
    {
        const std::string_view text = arguments_[next_++];
        if (!text.starts_with("--")) throw UsageError("unexpected argument '" + std::string(text) + "'");
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) return {text, std::nullopt};
        return {text.substr(0, equals), text.substr(equals + 1)};
    }

    std::string_view value_of(const Argument& option)
    {
        if (option.value) return *option.value;
        if (done()) throw UsageError(std::string(option.name) + " needs a value");
        return arguments_[next_++];
    }

private:
    std::span<const char* const> arguments_;
    size_t next_ = 0;
};

std::uint64_t number_value(std::string_view option, std::string_view value, std::uint64_t least, std::uint64_t most)
{
    const auto number = parse_decimal(value);
    if (!number || *number < least || *number > most) {
        throw UsageError(std::string(option) + " wants a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not '" + std::string(value) + "'");
    }
    return *number;
}

std::filesystem::path path_value(std::string_view option, std::string_view value)
{
    if (value.empty()) throw UsageError(std::string(option) + " needs a value");
    return std::filesystem::path(value);
}

FrameList frame_list_value(std::string_view option, std::string_view value)
{
    try {
        return FrameList::parse(value);
    } catch (const FrameListError& error) {
        throw UsageError(std::string(option) + ": " + error.what());
    }
}

void reject_value(const Argument& option)
{
    if (option.value) throw UsageError(std::string(option.name) + " takes no value");
}

constexpr std::uint64_t no_upper_limit = UINT64_MAX;

LayoutKind layout_value(std::string_view option, std::string_view value)
{
    const auto kind = layout_from_name(value);
    if (!kind)
        throw UsageError(std::string(option) + " wants stacked, side or bottom, not '" + std::string(value) + "'");
    return *kind;
}

// The window's options; false when `option` is none of them.
bool read_window_option(ArgumentReader& reader, const Argument& option, Options& options)
{
    const std::string_view name = option.name;
    const auto flag = [&](bool& setting) {
        reject_value(option);
        setting = true;
    };
    if (name == "--layout") {
        options.layout.kind = layout_value(name, reader.value_of(option));
        options.given.layout = true;
    } else if (name == "--swap") {
        flag(options.layout.swapped);
        options.given.swap = true;
    } else if (name == "--smooth-scale") {
        flag(options.given.scale_mode);
        options.layout.scale = ScaleMode::smooth;
    } else if (name == "--fullscreen") {
        flag(options.fullscreen);
        options.given.fullscreen = true;
    } else if (name == "--pause-on-focus-loss") {
        flag(options.pause_on_focus_loss);
    } else if (name == "--config-dir") {
        options.config_dir = path_value(name, reader.value_of(option));
    } else if (name == "--record") {
        options.record = path_value(name, reader.value_of(option));
    } else if (name == "--dump-window") {
        options.window_dump = path_value(name, reader.value_of(option));
    } else {
        return false;
    }
    return true;
}

void check_window_options(const Options& options)
{
    if (options.record && options.headless) {
        throw UsageError("--record works only in the window (a headless run plays its --input as it is)");
    }
    if (options.window_dump && options.headless) throw UsageError("--dump-window is for the window; use --dump");
}

// Reads one option; false for --help and --version, which end the reading.
bool read_option(ArgumentReader& reader, Options& options, bool& dump_frames_given)
{
    const Argument option = reader.next_option();
    const std::string_view name = option.name;
    if (name == "--help" || name == "--version") {
        reject_value(option);
        (name == "--help" ? options.show_help : options.show_version) = true;
        return false;
    }
    if (name == "--headless") {
        reject_value(option);
        options.headless = true;
    } else if (name == "--no-draw") {
        reject_value(option);
        options.no_draw = true;
    } else if (name == "--input") {
        options.input = path_value(name, reader.value_of(option));
    } else if (name == "--frames") {
        options.frames = number_value(name, reader.value_of(option), 1, no_upper_limit);
    } else if (name == "--dump") {
        options.dump = path_value(name, reader.value_of(option));
    } else if (name == "--digests") {
        options.digests = path_value(name, reader.value_of(option));
    } else if (name == "--dump-frames") {
        options.dump_frames = frame_list_value(name, reader.value_of(option));
        dump_frames_given = true;
    } else if (name == "--sdmc") {
        options.sdmc = path_value(name, reader.value_of(option));
    } else if (name == "--sdmc-card") {
        reject_value(option);
        options.sdmc_card = true;
    } else if (name == "--seed") {
        options.seed = number_value(name, reader.value_of(option), 0, no_upper_limit);
    } else if (name == "--scale") {
        options.scale = static_cast<int>(number_value(name, reader.value_of(option), 1, max_scale));
    } else if (name == "--fps") {
        options.fps = static_cast<int>(number_value(name, reader.value_of(option), 0, max_fps));
    } else if (!read_window_option(reader, option, options)) {
        throw UsageError("unknown option '" + std::string(name) + "'");
    }
    return true;
}

void check_together(const Options& options, bool dump_frames_given)
{
    if (options.headless && !options.input && !options.frames) {
        throw UsageError("--headless needs --input FILE or --frames N, or it would never end");
    }
    if (options.dump && !options.headless) throw UsageError("--dump works only with --headless");
    if (dump_frames_given && !options.dump) throw UsageError("--dump-frames needs --dump DIR");
    check_window_options(options);
    if (options.no_draw && !options.headless) throw UsageError("--no-draw works only with --headless");
    if (options.no_draw && options.dump) throw UsageError("--no-draw renders no frames, so there are none to --dump");
    if (options.no_draw && options.digests) {
        throw UsageError("--no-draw renders no frames, so there are none to write --digests of");
    }
}

}  // namespace

Options parse_options(std::span<const char* const> arguments)
{
    Options options;
    bool dump_frames_given = false;
    ArgumentReader reader(arguments);
    while (!reader.done()) {
        if (!read_option(reader, options, dump_frames_given)) return options;
    }
    check_together(options, dump_frames_given);
    return options;
}

std::string usage_text()
{
    return std::string("Usage: ") + program_name + " [--headless (--input FILE | --frames N)] [options]\n" + "Try '" +
           program_name + " --help' for every option.\n";
}

std::string help_text(std::string_view window_help)
{
    return std::string("Usage: ") + program_name + " [options]\n" +
           R"(Plays TESSERAVOLTIX in a window: the top screen above, the touch screen below.

Options (write --opt VALUE or --opt=VALUE):
  --help              show this help and exit
  --version           show the version and exit
  --headless          run without a window, as fast as possible (needs --input or --frames)
  --input FILE        play the buttons and the stylus from an input script, then stop
                      (default: the keyboard and the mouse)
  --frames N          stop after N frames, in the window too (default: no limit)
  --dump DIR          with --headless, write frames as DIR/frame-NNNNNN.png (default: none)
  --dump-frames LIST  the frames to write, e.g. 1,10,200-240 (default: all)
  --digests FILE      write a line a frame to FILE: its number and the CRC-32 of each
                      screen, to compare runs frame by frame (default: none)
  --no-draw           with --headless, the game runs as usual but its frames are not
                      rendered, for long runs (not with --dump)
  --sdmc DIR          the folder that stands in for the SD card
                      (default: $XDG_DATA_HOME/tesseravoltix/sdmc, or
                      ~/.local/share/tesseravoltix/sdmc without XDG_DATA_HOME)
  --sdmc-card         the SD folder renames as the handheld's card does: never onto a
                      file that is there (default: a rename replaces the file)
  --seed N            the clock reads N, so every run shuffles alike (default: the real clock)
  --scale N           window size as N times the layout's (400 x 480 stacked), 1 to 16
                      (default: the largest that fits the display)
  --fps N             window frames per second, 0 = unpaced (default: 60)
  --layout NAME       stacked (as the handheld), side (side by side) or bottom (the touch
                      screen alone); F10 turns to the next in the window (default: stacked)
  --swap              the screens trade places; F9 in the window (default: off)
  --smooth-scale      fill the window with smooth scaling; F8 turns crisp whole steps, sharp
                      fill, smooth (default: sharp fill, whole steps up then smoothly down)
  --fullscreen        start in desktop fullscreen; F11 or Alt+Enter (default: off)
  --pause-on-focus-loss  pause while another window has the focus (default: off)
  --config-dir DIR    the folder of keys.ini, settings.ini and gamecontrollerdb.txt
                      (default: $XDG_CONFIG_HOME/tesseravoltix, or ~/.config/tesseravoltix)
                      settings.ini keeps the layout, swap, scaling, fullscreen and the
                      window's size and place; the options above win over it for a run
  --record FILE       write the session in the window as an input script with its seed;
                      --input FILE plays it again, in the window or --headless (default: none)

Input script: one line per frame, "[N*] TOKEN ...", for example
  A                   A held for one frame
  30* RIGHT           the D-pad held right for 30 frames (CRIGHT: the Circle Pad)
  2* 160,120          the stylus down at bottom-screen pixel (160, 120) for 2 frames
                      (an empty line: a frame with nothing held)
Keys: A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN CLEFT CRIGHT, in any case.
'#' starts a comment; a line with only a comment is no frame. "seed N" before the first
frame fixes the clock as --seed N does (--seed wins).

)" + std::string(window_help) +
           R"(
Exit status: 0 done, 1 failure (for example a frame that cannot be written),
2 usage error (options, input script, SD folder, no display).
)";
}

}  // namespace platform
