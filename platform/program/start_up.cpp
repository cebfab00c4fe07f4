// Start-up and shut-down around the game: every error that stops a run before its first frame.
#include "program/start_up.hpp"

#include <memory>
#include <system_error>

#include "3ds.h"
#include "host/input_script.hpp"
#include "host/no_display_error.hpp"
#include "host/options.hpp"
#include "host/running_services.hpp"
#include "render/screens.hpp"
#include "system/clock.hpp"
#include "system/hid.hpp"
#include "system/sdmc.hpp"
#include "system/sdmc_folder.hpp"
#include "system/sdmc_lock.hpp"

namespace platform {
namespace {

// A problem found before the game starts, with the exit status it gives.
struct StartError {
    std::string message;
    int status;
    // Also shown in a window, for a window player who may not see standard error; none: not.
    void (*show_message)(std::string_view message, std::span<const unsigned char> font) = nullptr;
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

void check_host(const Options& options, const std::optional<std::filesystem::path>& sdmc_folder)
{
    // Without a kind to open, the run stops at opening it.
    if (options.host == nullptr || options.host->check_before_start == nullptr) return;
    try {
        options.host->check_before_start(options, sdmc_folder);
    } catch (const UsageError& error) {
        throw StartError{error.what(), exit_usage};
    }
}

// The SD folder a run plays on, or none: then the game plays without a card, its progress kept
// in memory, and `without_card` says why, for the player.
struct SdFolder {
    std::optional<std::filesystem::path> folder;
    std::optional<std::string> without_card;
};

// A folder given by --sdmc that cannot be used stops the run: the player named it. Where the
// default place cannot be used (no home, a home that is missing or cannot be written), the game
// is still played, without a card.
SdFolder ready_sdmc_folder(const Options& options, std::ostream& err)
{
    try {
        const auto folder = options.sdmc ? *options.sdmc : default_sdmc_folder();
        prepare_sdmc_folder(folder);
        return {folder, std::nullopt};
    } catch (const SdmcFolderError& error) {
        if (options.sdmc) throw StartError{error.what(), exit_usage};
        err << program_name << ": " << error.what()
            << "; progress is kept in memory until the game ends (--sdmc DIR keeps it in a folder of your choice)\n";
        return {std::nullopt, "no SD folder: progress lasts until you quit"};
    }
}

// One game per SD folder. A window player may have started the game from a menu, so the message
// is also shown in a window; a run with a script or a frame limit is a program's, which reads
// standard error and must not wait for a key.
void lock_sdmc_folder(std::optional<SdmcLock>& lock, const std::filesystem::path& folder, const Options& options)
{
    try {
        lock.emplace(folder);
    } catch (const SdmcLockError& error) {
        const bool played_by_hand = options.host != nullptr && !options.input && !options.frames;
        throw StartError{error.what(), exit_usage, played_by_hand ? options.host->show_message : nullptr};
    }
}

std::optional<ScriptFrames> script_frames(const std::optional<InputScript>& script)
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
    const HostKind* host = options.host;
    if (host != nullptr && host->fixes_clock != nullptr && host->fixes_clock(options)) return osGetTime();
    return std::nullopt;
}

std::unique_ptr<Host> make_host(const Options& options, const std::optional<InputScript>& script,
                                std::optional<std::uint64_t> seed, std::ostream& err,
                                std::span<const unsigned char> overlay_font, const std::optional<std::string>& notice)
{
    if (options.host == nullptr) {
        throw StartError{std::string("this build has no window.\nTo play without one: ") + program_name +
                             " --headless --input FILE [--dump DIR] (or --frames N instead of --input)",
                         exit_usage};
    }
    try {
        return options.host->open(HostRun{options, script_frames(script), seed.value_or(0), err, overlay_font, notice});
    } catch (const NoDisplayError& error) {
        throw StartError{std::string("no display to open a window on (") + error.what() +
                             ").\nTo play without a window: " + program_name +
                             " --headless --input FILE [--dump DIR] (or --frames N instead of --input)",
                         exit_usage};
    }
}

// --no-draw: the renderer discards every frame while the game runs; drawing is back on after it.
class DrawingSetting {
public:
    explicit DrawingSetting(bool draw) { set_drawing(draw); }
    ~DrawingSetting() { set_drawing(true); }
    DrawingSetting(const DrawingSetting&) = delete;
    DrawingSetting& operator=(const DrawingSetting&) = delete;
};

int run_game(const Options& options, GameMain game_main, std::ostream& err, std::span<const unsigned char> overlay_font)
{
    const auto script = read_script(options);
    const SdFolder sd = ready_sdmc_folder(options, err);
    std::optional<SdmcLock> lock;
    if (sd.folder) lock_sdmc_folder(lock, *sd.folder, options);
    check_host(options, sd.folder);
    const auto seed = clock_seed(options, script);
    const auto host = make_host(options, script, seed, err, overlay_font, sd.without_card);
    int status = 0;
    {
        DrawingSetting drawing(!options.no_draw);
        RunningServices services(sd.folder.value_or(std::filesystem::path()),
                                 options.sdmc_card ? RenameRule::card : RenameRule::replace, seed, *host);
        status = game_main();
    }
    host->finish();
    if (const auto failure = host->failure()) {
        err << program_name << ": " << *failure << '\n';
        return exit_failure;
    }
    return status;
}

}  // namespace

int start_handheld(std::span<const char* const> arguments, GameMain game_main, std::string_view version,
                   std::ostream& out, std::ostream& err, std::span<const HostKind* const> kinds,
                   std::span<const unsigned char> overlay_font)
{
    Options options;
    try {
        options = parse_options(arguments, kinds);
    } catch (const UsageError& error) {
        err << program_name << ": " << error.what() << '\n' << usage_text();
        return exit_usage;
    }
    if (options.show_help) {
        out << help_text(kinds);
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
        if (error.show_message != nullptr) error.show_message(error.message, overlay_font);
        return error.status;
    } catch (const std::exception& error) {
        err << program_name << ": " << error.what() << '\n';
        return exit_failure;
    }
}

}  // namespace platform
