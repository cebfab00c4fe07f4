// From the command line to the headless host: its options, checked as a whole, and its opening.
#include "headless/headless_kind.hpp"

#include <array>
#include <vector>

#include "headless/headless_host.hpp"
#include "host/options.hpp"

namespace platform {
namespace {

// Turns command line options into a headless host: the rows store each value in Options, the check
// rejects combinations that cannot work together, and the opening passes the result on as
// HeadlessSettings. One HostKind ties the three together, and the two accessors at the end hand it
// out. The opening tests nothing itself, so it relies on the check having run first.
void set_dump_frames(Options& options, const GivenOption& given)
{
    // A malformed list leaves here as the FrameListError that parse throws.
    options.dump_frames = FrameList::parse(given.value);
}

// clang-format off
constexpr std::array headless_rows{
    OptionRow{.name = "--headless", .help = "run without a window, as fast as possible (needs --input or --frames)",
              .take = set<&Options::headless>},
    OptionRow{.name = "--dump", .kind = ValueKind::path, .value_name = "DIR",
              .help = "with --headless, write frames as DIR/frame-NNNNNN.png", .default_text = "none",
              .take = set_path<&Options::dump>},
    OptionRow{.name = "--dump-frames", .kind = ValueKind::frame_list, .value_name = "LIST",
              .help = "the frames to write, e.g. 1,10,200-240", .default_text = "all", .take = set_dump_frames},
    OptionRow{.name = "--no-draw",
              .help = "with --headless, the game runs as usual but its frames are not\n"
                      "rendered, for long runs (not with --dump)",
              .take = set<&Options::no_draw>},
};
// clang-format on

std::span<const OptionRow> rows() { return headless_rows; }

void check_headless_options(const Options& options, const std::vector<GivenOption>& all)
{
    if (options.headless && !options.input && !options.frames) {
        throw UsageError("--headless needs --input FILE or --frames N, or it would never end");
    }
    if (options.dump && !options.headless) throw UsageError("--dump works only with --headless");
    // The default list already means every frame, so its value cannot show whether the option was
    // typed; the given options are searched instead.
    if (given(all, "--dump-frames") && !options.dump) throw UsageError("--dump-frames needs --dump DIR");
    if (options.no_draw && !options.headless) throw UsageError("--no-draw works only with --headless");
    if (options.no_draw && options.dump) throw UsageError("--no-draw renders no frames, so there are none to --dump");
    // HeadlessHost composes every present when it has digests, whatever draw_frames says, so the
    // combination has to be stopped here.
    if (options.no_draw && options.digests) {
        throw UsageError("--no-draw renders no frames, so there are none to write --digests of");
    }
}

std::unique_ptr<Host> open_headless(const HostRun& run)
{
    const Options& options = run.options;
    // The values are matched by position, so their order must follow the fields of
    // HeadlessSettings; no_draw is inverted to become draw_frames.
    return std::make_unique<HeadlessHost>(HeadlessSettings{options.frames, run.script_frames, options.dump,
                                                           options.dump_frames, !options.no_draw, options.digests});
}

constexpr HostKind the_headless{
    .picked_by = "--headless", .options = rows, .check_options = check_headless_options, .open = open_headless};
constexpr std::array<const HostKind*, 1> only_headless{&the_headless};

}  // namespace

const HostKind& headless_kind() { return the_headless; }

std::span<const HostKind* const> headless_only() { return only_headless; }

}  // namespace platform
