// The window host: SDL's video, events and the window's own keys, pacing, pausing and the sleep
// while minimised, screenshots, the recording and the frame dump.
#include "window/window_host.hpp"

#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "3ds.h"
#include "window/core/screenshot.hpp"
#include "window/core/settings_merge.hpp"
#include "window/quit_question.hpp"
#include "window/window_manager.hpp"

namespace platform {
namespace {

// Runs the game in a window one pass at a time. keep_running() paces the pass and works through
// SDL's events, sample_input() gives the buttons gathered from them, and present() composes the
// frame and shows it. handle() routes an event to the quit question, the window's own keys or the
// input, and sets flags such as closed_ and minimised_ that keep_running() reads afterwards. While
// stopped() holds, keep_running() does not return, so the game stands still. Changed settings are
// noted with a due time and written later by keep_settings().
constexpr const char* desktop_entry_id = "org.tesseravoltix.tesseravoltix";

// SDL falls back to drivers that show nothing when there is no window system; only a user who
// names one in SDL_VIDEODRIVER gets it.
bool shows_nothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Looks for the name anywhere in the variable, because SDL takes a comma-separated list there:
// "x11,dummy" names dummy too.
bool named_in_environment(std::string_view driver)
{
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return wanted != nullptr && std::string_view(wanted).find(driver) != std::string_view::npos;
}

// The settings the window opens with: the kept ones where the command line gave none.
KeptSettings start_settings(const WindowSettings& settings, const SettingsKeeper& kept)
{
    // Without kept settings there is no position or size either, so the window's first place is
    // worked out afresh.
    if (!settings.keep_settings) return {settings.layout, settings.fullscreen};
    return settings_for_run(kept.file(), settings.given, settings.scale.has_value());
}

// A change is written once the window has been still this long, so a drag writes once.
constexpr std::uint64_t settings_delay_milliseconds = 500;

// The mistakes found go into `problems` as well, for the constructor to show the first one over
// the game.
KeyConfig keys_for(const WindowSettings& settings, std::ostream& messages, std::vector<KeyConfigProblem>& problems)
{
    if (!settings.config_folder) return default_key_config();
    return load_key_config(*settings.config_folder, messages, &problems);
}

}  // namespace

WindowHost::SdlVideo::SdlVideo(std::ostream& messages)
{
    // The window's class is the desktop entry's name (packaging/), so desktops show its icon;
    // a class the player set stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktop_entry_id, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktop_entry_id, 0);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // StopSignals has them
    x_errors_.emplace(messages);                    // first: SDL keeps the handler it finds
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplayError(SDL_GetError());
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (shows_nothing(driver) && !named_in_environment(driver)) {
        // The destructor does not run for an object whose constructor throws, so SDL is shut down
        // here.
        SDL_Quit();
        throw NoDisplayError("SDL found only its '" + std::string(driver) + "' video driver, which shows nothing");
    }
}

WindowHost::SdlVideo::~SdlVideo()
{
    SDL_Quit();
    x_errors_.reset();
}

// Members are built in the order the class declares them, not the order written here. The view and
// the pads need SDL's video up, and key_problems_ has to exist before keys_for() fills it, so
// moving a declaration can break the start.
WindowHost::WindowHost(const WindowSettings& settings)
    : messages_(settings.messages ? *settings.messages : std::cerr), video_(messages_),
      kept_(settings.config_folder, settings.keep_settings, messages_),
      view_(start_settings(settings, kept_), settings.scale), windowed_(view_.start_place()),
      keys_(keys_for(settings, messages_, key_problems_)), input_(keys_), pads_(settings.config_folder, messages_),
      overlay_(settings.overlay_font, keys_, settings.config_folder),
      plan_(settings.frame_limit, settings.script_frames), pacer_(SDL_GetPerformanceFrequency(), settings.fps),
      screenshot_folder_(settings.screenshot_folder),
      file_failures_([this](const FileFailure& failure) { note_file_failure(failure); }),
      pause_on_focus_loss_(settings.pause_on_focus_loss)
{
    if (settings.dump_folder) dump_.emplace(*settings.dump_folder);
    if (settings.digests_file) digests_.emplace(*settings.digests_file);
    if (settings.record_file) recorder_.emplace(*settings.record_file, settings.record_seed);
    // Pads plugged in before the start are opened here; later ones come through
    // handle_pad_plugging().
    for (const OpenedPad& pad : pads_.open_all()) {
        input_.add_pad(pad.id, pad.face);
        notify("pad connected: " + pad.name);
    }
    kept_.started(settings_now());
    // The first mistake of each file, over the game; standard error has them all.
    if (!kept_.problems().empty()) notify(problem_notice(settings_file_name, kept_.problems().front()));
    if (!key_problems_.empty()) notify(problem_notice(key_config_file_name, key_problems_.front()));
    if (settings.start_notice) notify(*settings.start_notice);
    // A player new to the game learns where the rules are (while nothing more urgent is said).
    if (kept_.first_start() && !notice()) {
        notices_.show(std::string(first_start_notice), SDL_GetTicks64(), first_start_notice_milliseconds);
        refresh_notice();
    }
    input_.set_view(view_.pointer_view());
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    view_.show(handheld_.canvas(), std::nullopt);  // black until the first frame
}

// A HostError is caught because an exception leaving a destructor would end the program at once.
WindowHost::~WindowHost()
{
    keep_settings();
    if (digests_) {
        digests_->finish();
        if (digests_->failure()) messages_ << *digests_->failure() << '\n';
    }
    try {
        save_recording();
    } catch (const HostError& error) {
        messages_ << error.what() << '\n';
    }
}

bool WindowHost::keep_running()
{
    if (stop_signals_.received()) closed_ = true;
    // The order matters: the plan is asked for another pass only when nothing has ended the run
    // already.
    if (closed_ || failure() || !plan_.start_next_pass()) return false;
    wait_for_next_pass();
    handle_pending_events();
    // Events handled just above may have paused, minimised or closed the window, so this is
    // checked after them, and closed_ once more after the wait.
    if (stopped() && !closed_) wait_while_stopped();
    if (closed_) return false;
    if (settings_due_ && SDL_GetTicks64() >= *settings_due_) keep_settings();
    refresh_notice();
    // Comes last, so time spent stopped, or a call that ends the run, adds no pass to the
    // recording.
    if (recorder_) recorder_->start_pass();
    return true;
}

InputSample WindowHost::sample_input()
{
    InputSample sample = plan_.scripted() ? plan_.scripted_input() : input_.sample();
    // A confirmed quit reaches the game as one sample with SELECT held; the flag is cleared at
    // once so that the next sample does not repeat it.
    if (quit_confirmed_) sample.keys |= KEY_SELECT;
    quit_confirmed_ = false;
    if (!plan_.scripted()) view_.set_pointer(input_.shown_pointer());  // drawn with the next frame
    // Recorded after SELECT was added, so the script holds what the game was given.
    if (recorder_) recorder_->sampled(sample);
    return sample;
}

void WindowHost::present(const Canvas& top, const Canvas& bottom)
{
    // What changed since the last frame is worked out once and handed to both the digests and the
    // view.
    const auto changed = handheld_.compose_changes(top, bottom);
    last_presented_pass_ = plan_.pass();
    if (dump_) dump_->write(plan_.pass(), handheld_);
    if (digests_) digests_->write(plan_.pass(), handheld_.canvas(), changed);
    view_.show(handheld_.canvas(), changed);
}

void WindowHost::save_recording()
{
    if (!recorder_ || recording_saved_) return;
    // Set before saving: when finish() throws from a failed save, the destructor does not try
    // again.
    recording_saved_ = true;
    recorder_->save();
    messages_ << "recorded " << recorder_->script().frames.size() << " frames in " << recorder_->file().string()
              << '\n';
}

void WindowHost::wait_for_next_pass()
{
    const std::uint64_t wait = pacer_.ticks_to_wait(SDL_GetPerformanceCounter());
    // Rounds down to whole milliseconds: 16,700 ticks at 1,000,000 a second sleep 16 ms, and a
    // wait under 1 ms does not sleep.
    const std::uint64_t milliseconds = wait * 1000 / SDL_GetPerformanceFrequency();
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

void WindowHost::handle_pending_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void WindowHost::wait_while_stopped()
{
    constexpr int signal_check_milliseconds = 100;
    SDL_Event event;
    while (stopped() && !closed_) {
        // Wakes at least every 100 ms even without events, so that a stop signal also ends a
        // paused or minimised game.
        if (SDL_WaitEventTimeout(&event, signal_check_milliseconds)) handle(event);
        if (stop_signals_.received()) closed_ = true;
    }
    // The wait leaves SDL's end-of-poll marker queued; events pushed after it would wait a pass.
    SDL_FlushEvent(SDL_POLLSENTINEL);
    pacer_.restart();  // no hurrying to make up for the time stopped
}

void WindowHost::handle(const SDL_Event& event)
{
    // The question comes before the switch, and an event it takes goes no further. One that does
    // not answer it still reaches the switch, so window events are handled while it shows.
    if (quit_asked_ ? answers_quit_question(event) : asks_to_quit(event)) return;
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        return;
    case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        break;
    case SDL_SYSWMEVENT:  // a window destroyed by another client can never show again: as closed
        if (destroyed_under_us(*event.syswm.msg, view_.sdl_window())) closed_ = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        renew_view();
        return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        handle_pad_plugging(event);
        return;
    case SDL_KEYDOWN:
        if (is_alt_enter(event.key)) {
            if (event.key.repeat == 0) act(HostAction::fullscreen);
            return;  // Enter is START, but not with Alt
        }
        if (help_page_ && event.key.keysym.sym == SDLK_ESCAPE) {
            if (event.key.repeat == 0) close_help();  // no SELECT, no quitting
            return;
        }
        // Acts before the check below, so a key that has just paused the game or opened the help
        // does not also press a button.
        act(host_action(event.key));
        break;
    default:
        break;
    }
    // The help and the quit question are modal: under them, as while paused, no key, pad or
    // stylus reaches a button.
    if (!paused() && !help_page_ && !quit_asked_) input_.handle(event);
}

bool WindowHost::asks_to_quit(const SDL_Event& event)
{
    // A script's SELECT goes straight to the game, and under the help the key asks nothing.
    if (plan_.scripted() || help_page_ || (input_.buttons_pressed_by(event) & KEY_SELECT) == 0) return false;
    quit_asked_ = true;
    // Key releases do not reach the input while the question shows, so a button held now would
    // otherwise stay down afterwards.
    input_.release_all();
    refresh_overlay();
    return true;
}

bool WindowHost::answers_quit_question(const SDL_Event& event)
{
    const QuitAnswer answer = quit_answer(event, input_.buttons_pressed_by(event));
    if (answer == QuitAnswer::none) return false;
    quit_asked_ = false;
    quit_confirmed_ = answer == QuitAnswer::quit;
    // A pause left standing would keep stopped() true, and keep_running() would go on waiting.
    if (quit_confirmed_) paused_by_key_ = paused_by_focus_ = false;  // the pass that ends the game runs
    refresh_overlay();
    return true;
}

void WindowHost::handle_window_event(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        // As with the other stops, buttons are let go now, since their releases may come when the
        // input is not listening.
        input_.release_all();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        settings_changed();  // maximised or not is kept
        [[fallthrough]];
    case SDL_WINDOWEVENT_SHOWN:
        minimised_ = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!pause_on_focus_loss_) break;
        paused_by_focus_ = true;
        input_.release_all();
        refresh_overlay();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Lifts just the pause that losing the focus caused; one set by the pause key stays.
        if (!paused_by_focus_) break;
        paused_by_focus_ = false;
        refresh_overlay();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        note_window_place();
        [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
        // A new window size moves the screens within it, so the pointer's mapping is renewed along
        // with the picture.
        input_.set_view(view_.pointer_view());
        view_.redraw();
        break;
    case SDL_WINDOWEVENT_MOVED:
        note_window_place();
        break;
    default:
        break;
    }
}

void WindowHost::handle_pad_plugging(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added pad SDL gives a device index in `which`, for a removed one the instance id,
        // so the two are not interchangeable.
        if (const auto pad = pads_.open(event.cdevice.which)) {
            input_.add_pad(pad->id, pad->face);
            notify("pad connected: " + pad->name);
        }
    } else {
        input_.remove_pad(event.cdevice.which);
        pads_.close(event.cdevice.which);
    }
}

void WindowHost::act(HostAction action)
{
    // A copy: the layout cases alter one field and hand the whole to change_layout(), so the other
    // choices are kept.
    LayoutChoice layout = view_.layout();
    switch (action) {
    case HostAction::help:
        turn_help_page();
        break;
    case HostAction::pause:
        paused_by_key_ = !paused_by_key_;
        // Asks paused(), not the key's own flag: with the focus pause still on, turning the key's
        // pause off leaves the game stopped.
        if (paused()) input_.release_all();
        refresh_overlay();
        break;
    case HostAction::scale_mode:
        layout.scale = next_scale_mode(layout.scale);
        change_layout(layout);
        notify("scaling: " + std::string(scale_mode_name(layout.scale)));
        break;
    case HostAction::swap_screens:
        layout.swapped = !layout.swapped;
        change_layout(layout);
        break;
    case HostAction::next_layout:
        layout.kind = next_layout(layout.kind);
        change_layout(layout);
        break;
    case HostAction::fullscreen:
        view_.toggle_fullscreen();
        input_.set_view(view_.pointer_view());
        view_.redraw();
        settings_changed();
        break;
    case HostAction::screenshot:
        take_screenshot();
        break;
    case HostAction::none:
        break;
    }
}

void WindowHost::change_layout(const LayoutChoice& layout)
{
    // Must come first, since the pointer view and the redraw follow from the new layout.
    view_.set_layout(layout);
    input_.set_view(view_.pointer_view());
    view_.redraw();
    settings_changed();
}

void WindowHost::take_screenshot()
{
    if (!screenshot_folder_) {
        messages_ << "no screenshot: there is no folder for them (set XDG_PICTURES_DIR or HOME)\n";
        return;
    }
    try {
        // Taken from the composed canvas, not the window, so the help, the pause sign and notices
        // set on the view are not in it.
        const auto file = save_screenshot(*screenshot_folder_, handheld_.canvas(), std::time(nullptr), png_encoder_);
        messages_ << "screenshot of frame " << last_presented_pass_ << ": " << file.string() << '\n';
        notify("screenshot saved: " + file.string());
    } catch (const HostError& error) {
        messages_ << "no screenshot: " << error.what() << '\n';
    }
}

void WindowHost::refresh_overlay()
{
    view_.set_overlay(overlay_.draw(overlay_content()));
    view_.redraw();
}

OverlayContent WindowHost::overlay_content() const
{
    return {.help = help_page_, .paused = paused(), .quit_question = quit_asked_};
}

void WindowHost::turn_help_page()
{
    if (!help_page_) {
        help_page_ = HelpPage::how_to_play;
        input_.release_all();
    } else if (help_page_ == HelpPage::how_to_play) {
        help_page_ = HelpPage::keys;
    } else {
        // After the last page the help closes, so three presses in a row go from no help through
        // both pages and back.
        help_page_.reset();
    }
    refresh_overlay();
}

void WindowHost::close_help()
{
    help_page_.reset();
    refresh_overlay();
}

void WindowHost::renew_view()
{
    view_.renew_textures();
    view_.set_overlay(overlay_.draw(overlay_content()));
    view_.set_notice(notice_shown_ ? &overlay_.draw_notice(*notice_shown_) : nullptr);
    // New textures hold nothing yet, so the canvas is shown with no list of changes.
    view_.show(handheld_.canvas(), std::nullopt);
}

void WindowHost::notify(std::string text)
{
    notices_.show(std::move(text), SDL_GetTicks64());
    refresh_notice();
}

void WindowHost::note_file_failure(const FileFailure& failure)
{
    const std::uint64_t now = SDL_GetTicks64();
    // Goes to notices_ directly, not through notify(), which would redraw in the middle of the
    // game's file call; keep_running() refreshes the notice later. When notice_for() gives no
    // text, nothing is shown.
    if (auto text = save_notices_.notice_for(failure.reason, now)) notices_.show(std::move(*text), now);
}

void WindowHost::refresh_notice()
{
    const auto current = notices_.current(SDL_GetTicks64());
    const std::optional<std::string> wanted = current ? std::optional<std::string>(*current) : std::nullopt;
    // Called each pass, so it redraws only when the text changes or runs out.
    if (wanted == notice_shown_) return;
    notice_shown_ = wanted;
    view_.set_notice(wanted ? &overlay_.draw_notice(*wanted) : nullptr);
    view_.redraw();
}

KeptSettings WindowHost::settings_now() const
{
    // Position and size come from windowed_, so closing in fullscreen still keeps the place the
    // window had before.
    return {view_.layout(), view_.fullscreen(), view_.maximised(), windowed_.position, windowed_.size};
}

void WindowHost::note_window_place()
{
    const auto place = view_.windowed_place();
    // An event that brings no new place does not push the write further off.
    if (!place || *place == windowed_) return;
    windowed_ = *place;
    settings_changed();
}

// Each change moves the due time: changes at 0, 200 and 400 ms lead to one write at about 900 ms.
void WindowHost::settings_changed() { settings_due_ = SDL_GetTicks64() + settings_delay_milliseconds; }

void WindowHost::keep_settings()
{
    // Cleared before writing, so a failed write is not repeated at each pass but waits for the
    // next change or the end.
    settings_due_.reset();
    if (const auto failure = kept_.keep(settings_now())) {
        messages_ << *failure << '\n';
        notify(*failure);
    }
}

// The dump's failure is reported ahead of the digests'; either one makes keep_running() return
// false.
std::optional<std::string> WindowHost::failure() const
{
    if (dump_ && dump_->failure()) return dump_->failure();
    if (digests_ && digests_->failure()) return digests_->failure();
    return std::nullopt;
}

}  // namespace platform
