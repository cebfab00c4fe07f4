// The handheld in a window (SDL2): both screens in the chosen layout, the keyboard, the mouse and
// gamepads for the buttons and the stylus, passes paced to a steady rate; and the window's own
// keys: help, pause, scaling, layouts, fullscreen, screenshots.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "host/frame_digests.hpp"
#include "host/frame_dump.hpp"
#include "host/handheld_canvas.hpp"
#include "host/host_error.hpp"
#include "host/no_display_error.hpp"
#include "host/run_plan.hpp"
#include "host/save_notices.hpp"
#include "image/png_encoder.hpp"
#include "system/file_failure.hpp"
#include "system/host.hpp"
#include "window/core/frame_pacer.hpp"
#include "window/core/notices.hpp"
#include "window/core/screen_layout.hpp"
#include "window/core/session_recorder.hpp"
#include "window/core/settings_keeper.hpp"
#include "window/core/stop_signals.hpp"
#include "window/gamepads.hpp"
#include "window/hotkeys.hpp"
#include "window/key_config.hpp"
#include "window/window_input.hpp"
#include "window/window_overlay.hpp"
#include "window/window_view.hpp"
#include "window/x_errors.hpp"

namespace platform {

// Shown over the game at a first start (no settings.ini yet), for a few seconds.
inline constexpr std::string_view first_start_notice = "F1: how to play";
inline constexpr std::uint64_t first_start_notice_milliseconds = 6000;

struct WindowSettings {
    std::optional<int> scale{};  // window units per layout pixel at the start; none: the largest that fits the display
    int fps = 60;                // passes per second, 0 = unpaced
    std::optional<std::uint64_t> frame_limit{};   // close after this many passes
    std::optional<ScriptFrames> script_frames{};  // played instead of keyboard, mouse, pads
    LayoutChoice layout{};
    bool fullscreen = false;
    // Read settings.ini in the config folder, where `given` leaves them to it, and write it when
    // the player changes a setting; without, the layout and fullscreen above as they stand.
    bool keep_settings = false;
    std::vector<GivenSetting> given{};  // kept settings given for this run (they win over the file)
    bool pause_on_focus_loss = false;
    // keys.ini and gamecontrollerdb.txt live here; none: the default keys, no files.
    std::optional<std::filesystem::path> config_folder{};
    std::optional<std::filesystem::path> screenshot_folder{};  // F12 writes here; none: F12 says it cannot
    std::optional<std::filesystem::path> record_file{};        // the session as an input script
    std::uint64_t record_seed = 0;                             // the clock's fixed reading, for the script
    std::optional<std::filesystem::path> dump_folder{};        // every frame as frame-NNNNNN.png (for tests)
    std::optional<std::filesystem::path> digests_file{};       // each frame's screen digests (--digests)
    std::span<const unsigned char> overlay_font{};             // TrueType bytes for the help and PAUSED
    std::ostream* messages = nullptr;                          // notes for the player; std::cerr when null
    std::optional<std::string> start_notice{};                 // shown as the window opens, after the others
};

class WindowHost final : public Host {
public:
    // Opens the window; throws NoDisplayError without a display, HostError when the window
    // cannot be drawn into.
    explicit WindowHost(const WindowSettings& settings);
    // Saves the recording if save_recording() has not (a failure is only reported then).
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Paces the pass, then handles the window's events. While the window is minimised or the game
    // is paused it waits; closing the window (or SIGHUP, SIGTERM, SIGINT) ends the run.
    bool keep_running() override;
    InputSample sample_input() override;
    void present(const Canvas& top, const Canvas& bottom) override;

    // Writes settings.ini where a setting changed, then the --record file; throws HostError
    // when the recording cannot be written.
    void finish() override
    {
        keep_settings();
        save_recording();
    }
    void save_recording();
    // A frame that could not be dumped (the run ended at the next pass).
    std::optional<std::string> failure() const override;

    bool paused() const { return paused_by_key_ || paused_by_focus_; }
    // SELECT from the keyboard or a pad asked "Quit?": the game is paused until an answer.
    bool quit_asked() const { return quit_asked_; }
    // The F1 help is shown: modal, it takes every key, pad button and the stylus; F1 turns its
    // pages (how to play, then the keys) and closes it after the last, Escape closes it.
    bool help_shown() const { return help_page_.has_value(); }
    std::optional<HelpPage> help_page() const { return help_page_; }
    // The notice shown over the game now, if any ("screenshot saved: PATH", "progress cannot be
    // saved: REASON").
    std::optional<std::string_view> notice() const { return notices_.current(SDL_GetTicks64()); }
    const WindowView& view() const { return view_; }
    // The window itself, for tests that send it events or look at its size.
    SDL_Window* sdl_window() const { return view_.sdl_window(); }

private:
    // SDL's video from the first member to the last, and X errors kept from ending the game
    // until SDL has let go of the X server (the last requests go with SDL_Quit).
    class SdlVideo {
    public:
        explicit SdlVideo(std::ostream& messages);
        ~SdlVideo();
        SdlVideo(const SdlVideo&) = delete;
        SdlVideo& operator=(const SdlVideo&) = delete;

    private:
        std::optional<XErrorLog> x_errors_;
    };

    void wait_for_next_pass();
    void handle_pending_events();
    void wait_while_stopped();
    void handle(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    void handle_pad_plugging(const SDL_Event& event);
    // A SELECT pressed by a player (not a script) asks first; true when `event` did.
    bool asks_to_quit(const SDL_Event& event);
    // While the question shows: true when `event` answered it (and is then no button).
    bool answers_quit_question(const SDL_Event& event);
    void act(HostAction action);
    void change_layout(const LayoutChoice& layout);
    void take_screenshot();
    void refresh_overlay();
    void turn_help_page();
    void close_help();
    OverlayContent overlay_content() const;
    // After the renderer lost its textures: everything shown is uploaded again and drawn.
    void renew_view();
    // Shows `text` over the game for a moment (it goes to the messages too, where the caller says).
    void notify(std::string text);
    void refresh_notice();
    // The window's settings as they are now, and writing them (a failure is a notice).
    KeptSettings settings_now() const;
    void note_window_place();
    void settings_changed();
    void keep_settings();
    // A file call of the game failed (inside the game's call: the notice is drawn at the next pass).
    void note_file_failure(const FileFailure& failure);
    bool stopped() const { return minimised_ || paused() || quit_asked_; }

    std::ostream& messages_;
    StopSignals stop_signals_;
    SdlVideo video_;
    SettingsKeeper kept_;
    WindowView view_;
    WindowPlace windowed_;                       // the window's place when it was last neither fullscreen nor maximised
    std::optional<std::uint64_t> settings_due_;  // when to write settings.ini (SDL ticks)
    std::vector<KeyConfigProblem> key_problems_;
    KeyConfig keys_;
    WindowInput input_;
    Gamepads pads_;
    WindowOverlay overlay_;
    RunPlan plan_;
    FramePacer pacer_;
    HandheldCanvas handheld_;
    std::optional<SessionRecorder> recorder_;
    std::optional<std::filesystem::path> screenshot_folder_;
    std::optional<FrameDump> dump_;
    std::optional<FrameDigests> digests_;
    PngEncoder png_encoder_;  // for screenshots
    Notices notices_;
    std::optional<std::string> notice_shown_;
    SaveNotices save_notices_;
    FileFailureListener file_failures_;  // after what it fills, so that it goes first
    bool pause_on_focus_loss_ = false;
    bool closed_ = false;
    bool minimised_ = false;
    bool paused_by_key_ = false;
    bool paused_by_focus_ = false;
    std::optional<HelpPage> help_page_;
    bool quit_asked_ = false;
    bool quit_confirmed_ = false;  // the next sample holds SELECT, which the game ends on
    bool recording_saved_ = false;
    std::uint64_t last_presented_pass_ = 0;
};

}  // namespace platform
