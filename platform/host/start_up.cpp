// Start-up and shut-down around the game: every error that stops a run before its first frame.
#include "host/start_up.hpp"

#include <algorithm>
#include <memory>
#include <system_error>

#include "3ds.h"
#include "host/headless_host.hpp"
#include "host/input_script.hpp"
#include "host/message_window.hpp"
#include "host/options.hpp"
#include "host/session_recorder.hpp"
#include "host/user_folders.hpp"
#include "host/window_host.hpp"
#include "render/screens.hpp"
#include "system/clock.hpp"
#include "system/hid.hpp"
#include "system/new_file.hpp"
#include "system/sdmc.hpp"
#include "system/sdmc_folder.hpp"
#include "system/sdmc_lock.hpp"

namespace platform {
namespace {

// A problem found before the game starts, with the exit status it gives.
struct StartError {
    std::string message;
    int status;
    bool shown_in_a_window = false;  // also for a window player, who may not see standard error
};

std::optional<InputScript> read_script(const Options& options)
{
    if (!options.input) return std::nullopt;
    try {
        return read_input_script(*options.input);
    } catch (const ScriptError& error) {
        throw StartError{error.what(), exit_usage};
    }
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
void check_record_file(const Options& options, const std::filesystem::path& sdmc_folder)
{
    if (!options.record) return;
    const auto& file = *options.record;
    const auto refuse = [&](const std::string& why) {
        throw StartError{"cannot write the recording " + file.string() + ": " + why, exit_usage};
    };
    std::error_code error;
    const bool in_sd_folder = is_inside(file, sdmc_folder, error);
    if (error) refuse(error.message());
    if (in_sd_folder) refuse("it is in the SD folder " + sdmc_folder.string());
    if (std::filesystem::is_directory(file, error)) refuse("it is a folder");
    try {
        const NewFile probe(recording_temp_file(file));
    } catch (const std::system_error& failure) {
        refuse(failure.code().message());
    }
}

std::filesystem::path ready_sdmc_folder(const Options& options)
{
    try {
        const auto folder = options.sdmc ? *options.sdmc : default_sdmc_folder();
        prepare_sdmc_folder(folder);
        return folder;
    } catch (const SdmcFolderError& error) {
        throw StartError{error.what(), options.sdmc ? exit_usage : exit_failure};
    }
}

// One game per SD folder. A window player may have started the game from a menu, so the message
// is also shown in a window; a run with a script or a frame limit is a program's, which reads
// standard error and must not wait for a key.
SdmcLock lock_sdmc_folder(const std::filesystem::path& folder, const Options& options)
{
    try {
        return SdmcLock(folder);
    } catch (const SdmcLockError& error) {
        const bool played_by_hand = !options.headless && !options.input && !options.frames;
        throw StartError{error.what(), exit_usage, played_by_hand};
    }
}

std::optional<std::vector<InputSample>> script_frames(const std::optional<InputScript>& script)
{
    if (!script) return std::nullopt;
    return script->frames;
}

// --seed wins over the script's seed line. A recorded session needs one to replay alike: without
// either, the clock's reading at start-up is kept for the whole run.
std::optional<std::uint64_t> clock_seed(const Options& options, const std::optional<InputScript>& script)
{
    if (options.seed) return options.seed;
    if (script && script->seed) return script->seed;
    if (options.record) return osGetTime();
    return std::nullopt;
}

WindowSettings window_settings(const Options& options, const std::optional<InputScript>& script,
                               std::optional<std::uint64_t> seed, std::ostream& err,
                               std::span<const unsigned char> overlay_font)
{
    const auto folders = FolderEnvironment::of_this_process();
    WindowSettings settings{options.scale, options.fps, options.frames, script_frames(script)};
    settings.layout = options.layout;
    settings.fullscreen = options.fullscreen;
    settings.pause_on_focus_loss = options.pause_on_focus_loss;
    settings.config_folder = options.config_dir ? options.config_dir : default_config_folder(folders);
    settings.screenshot_folder = default_screenshot_folder(folders);
    settings.record_file = options.record;
    settings.record_seed = seed.value_or(0);
    settings.dump_folder = options.window_dump;
    settings.overlay_font = overlay_font;
    settings.messages = &err;
    return settings;
}

std::unique_ptr<Host> make_host(const Options& options, const std::optional<InputScript>& script,
                                std::optional<std::uint64_t> seed, std::ostream& err,
                                std::span<const unsigned char> overlay_font)
{
    if (options.headless) {
        return std::make_unique<HeadlessHost>(
            HeadlessSettings{options.frames, script_frames(script), options.dump, options.dump_frames,
                             !options.no_draw});
    }
    try {
        return std::make_unique<WindowHost>(window_settings(options, script, seed, err, overlay_font));
    } catch (const NoDisplayError& error) {
        throw StartError{std::string("no display to open a window on (") + error.what() +
                             ").\nTo play without a window: " + program_name +
                             " --headless --input FILE [--dump DIR] (or --frames N instead of --input)",
                         exit_usage};
    }
}

// The services the game finds running, from start-up until it returns from main.
class RunningServices {
public:
    RunningServices(const std::filesystem::path& sdmc_folder, RenameRule rule, std::optional<std::uint64_t> seed,
                    Host& host)
    {
        set_sdmc_root(sdmc_folder);
        set_rename_rule(rule);
        if (seed) fix_clock(*seed);
        reset_hid();
        install_host(&host);
    }
    ~RunningServices()
    {
        install_host(nullptr);
        reset_hid();
        release_clock();
        set_rename_rule(RenameRule::replace);
        set_sdmc_root({});
    }
    RunningServices(const RunningServices&) = delete;
    RunningServices& operator=(const RunningServices&) = delete;
};

// --no-draw: the renderer discards every frame while the game runs; drawing is back on after it.
class DrawingSetting {
public:
    explicit DrawingSetting(bool draw) { set_drawing(draw); }
    ~DrawingSetting() { set_drawing(true); }
    DrawingSetting(const DrawingSetting&) = delete;
    DrawingSetting& operator=(const DrawingSetting&) = delete;
};

// The window's --record file and a frame it could not dump.
int finish_window(WindowHost& window, int status, std::ostream& err)
{
    window.save_recording();
    if (!window.failure()) return status;
    err << program_name << ": " << *window.failure() << '\n';
    return exit_failure;
}

int run_game(const Options& options, GameMain game_main, std::ostream& err,
             std::span<const unsigned char> overlay_font)
{
    const auto script = read_script(options);
    const auto sdmc_folder = ready_sdmc_folder(options);
    const SdmcLock lock = lock_sdmc_folder(sdmc_folder, options);
    check_record_file(options, sdmc_folder);
    const auto seed = clock_seed(options, script);
    const auto host = make_host(options, script, seed, err, overlay_font);
    int status = 0;
    {
        DrawingSetting drawing(!options.no_draw);
        RunningServices services(sdmc_folder, options.sdmc_card ? RenameRule::card : RenameRule::replace, seed,
                                 *host);
        status = game_main();
    }
    if (auto* window = dynamic_cast<WindowHost*>(host.get())) return finish_window(*window, status, err);
    const auto* headless = dynamic_cast<const HeadlessHost*>(host.get());
    if (headless && headless->failure()) {
        err << program_name << ": " << *headless->failure() << '\n';
        return exit_failure;
    }
    return status;
}

}  // namespace

int start_handheld(std::span<const char* const> arguments, GameMain game_main, std::string_view version,
                   std::ostream& out, std::ostream& err, std::span<const unsigned char> overlay_font)
{
    Options options;
    try {
        options = parse_options(arguments);
    } catch (const UsageError& error) {
        err << program_name << ": " << error.what() << '\n' << usage_text();
        return exit_usage;
    }
    if (options.show_help) {
        out << help_text();
        return 0;
    }
    if (options.show_version) {
        out << program_name << ' ' << version << '\n';
        return 0;
    }
    try {
        return run_game(options, game_main, err, overlay_font);
    } catch (const StartError& error) {
        err << program_name << ": " << error.message << '\n' << std::flush;
        if (error.shown_in_a_window) show_message_window(error.message, overlay_font);
        return error.status;
    } catch (const std::exception& error) {
        err << program_name << ": " << error.what() << '\n';
        return exit_failure;
    }
}

}  // namespace platform
