// From the command line to the window's settings, and the window's part of --help.
#include "window/window_kind.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "host/options.hpp"
#include "system/new_file.hpp"
#include "window/core/session_recorder.hpp"
#include "window/core/user_folders.hpp"
#include "window/core/window_options.hpp"
#include "window/key_guide.hpp"
#include "window/message_window.hpp"
#include "window/window_host.hpp"

namespace platform {
namespace {

WindowSettings window_settings(const HostRun& run)
{
    const WindowOptions options = read_window_options(run.options.window);
    const auto folders = FolderEnvironment::of_this_process();
    WindowSettings settings{options.scale, options.fps, run.options.frames, run.script_frames};
    settings.keep_settings = true;
    settings.given = options.settings;
    settings.pause_on_focus_loss = options.pause_on_focus_loss;
    settings.config_folder = options.config_dir ? options.config_dir : default_config_folder(folders);
    settings.screenshot_folder = default_screenshot_folder(folders);
    settings.record_file = options.record;
    settings.record_seed = run.record_seed;
    settings.dump_folder = options.window_dump;
    settings.digests_file = run.options.digests;
    settings.overlay_font = run.overlay_font;
    settings.messages = &run.messages;
    settings.start_notice = run.notice;
    return settings;
}

std::unique_ptr<Host> open_window(const HostRun& run) { return std::make_unique<WindowHost>(window_settings(run)); }

std::string window_help()
{
    // The guide is built from the default keys, so a player's own keys.ini does not show in it.
    return "Window keys (keys.ini in the config folder changes the keyboard's; settings.ini there keeps\n"
           "the layout, swap, scaling, fullscreen and the window's size and place from one run to the next):\n" +
           key_guide_text(default_key_config()) +
           "\nScreenshots (F12): $XDG_PICTURES_DIR/tesseravoltix, or $XDG_DATA_HOME/tesseravoltix/screenshots.\n";
}

// Whether `file` is in `folder` or below it, links resolved.
bool is_inside(const std::filesystem::path& file, const std::filesystem::path& folder, std::error_code& error)
{
    const auto absolute_file = std::filesystem::absolute(file, error);
    if (error) return false;
    const auto whole_file = std::filesystem::weakly_canonical(absolute_file, error);
    if (error) return false;
    const auto whole_folder = std::filesystem::canonical(folder, error);
    if (error) return false;
    const auto [in_folder, in_file] =
        std::mismatch(whole_folder.begin(), whole_folder.end(), whole_file.begin(), whole_file.end());
    return in_folder == whole_folder.end();
}

// The --record file is written when the run ends; what would stop that is found before the game
// starts: a place that cannot be written (tried with the temp file the recording goes through), a
// folder, or a file in the SD folder (the progress file, say), which is the game's alone.
void check_record_file(const Options& options, const std::optional<std::filesystem::path>& sdmc_folder)
{
    const auto record = read_window_options(options.window).record;
    if (!record) return;
    const auto& file = *record;
    const auto refuse = [&](const std::string& why) {
        throw UsageError("cannot write the recording " + file.string() + ": " + why);
    };
    std::error_code error;
    if (sdmc_folder) {
        const bool in_sd_folder = is_inside(file, *sdmc_folder, error);
        if (error) refuse(error.message());
        if (in_sd_folder) refuse("it is in the SD folder " + sdmc_folder->string());
    }
    if (std::filesystem::is_directory(file, error)) refuse("it is a folder");
    try {
        const NewFile probe(recording_temp_file(file));
    } catch (const std::system_error& failure) {
        refuse(failure.code().message());
    }
}

bool records(const Options& options) { return read_window_options(options.window).record.has_value(); }

// The window's options belong to a run in the window.
void check_window_options(const Options& options, const std::vector<GivenOption>&)
{
    if (options.host == &window_kind() || options.window.empty()) return;
    throw UsageError(std::string(options.window.front().row->name) + " works only in the window, not " +
                     std::string(options.host->picked_by));
}

constexpr HostKind the_window{.picked_by = {},
                              .options = window_option_rows,
                              .check_options = check_window_options,
                              .open = open_window,
                              .help = window_help,
                              .check_before_start = check_record_file,
                              .fixes_clock = records,
                              .show_message = show_message_window};

}  // namespace

const HostKind& window_kind() { return the_window; }

}  // namespace platform
