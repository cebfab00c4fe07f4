// From the command line to the window's settings, and the window's part of --help.
#include "window/window_kind.hpp"

#include "system/new_file.hpp"
#include "window/core/session_recorder.hpp"
#include "window/core/user_folders.hpp"
#include "window/key_guide.hpp"
#include "window/message_window.hpp"
#include "window/window_host.hpp"

namespace platform {
namespace {

WindowSettings window_settings(const WindowRun& run)
{
    const Options& options = run.options;
    const auto folders = FolderEnvironment::of_this_process();
    WindowSettings settings{options.scale, options.fps, options.frames, run.script_frames};
    settings.layout = options.layout;
    settings.fullscreen = options.fullscreen;
    settings.keep_settings = true;
    settings.given = options.given;
    settings.pause_on_focus_loss = options.pause_on_focus_loss;
    settings.config_folder = options.config_dir ? options.config_dir : default_config_folder(folders);
    settings.screenshot_folder = default_screenshot_folder(folders);
    settings.record_file = options.record;
    settings.record_seed = run.record_seed;
    settings.dump_folder = options.window_dump;
    settings.overlay_font = run.overlay_font;
    settings.messages = &run.messages;
    settings.start_notice = run.notice;
    return settings;
}

std::unique_ptr<Host> open_window(const WindowRun& run) { return std::make_unique<WindowHost>(window_settings(run)); }

std::string window_help()
{
    return "Window keys (keys.ini in the config folder changes the keyboard's; settings.ini there keeps\n"
           "the layout, swap, scaling, fullscreen and the window's size and place from one run to the next):\n" +
           key_guide_text(default_key_config()) +
           "\nScreenshots (F12): $XDG_PICTURES_DIR/tesseravoltix, or $XDG_DATA_HOME/tesseravoltix/screenshots.\n";
}

void try_record_file(const std::filesystem::path& file) { const NewFile probe(recording_temp_file(file)); }

constexpr WindowKind the_window{open_window, window_help, try_record_file, show_message_window};

}  // namespace

const WindowKind& window_kind() { return the_window; }

}  // namespace platform
