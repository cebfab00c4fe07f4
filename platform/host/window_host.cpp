// The window host: SDL window, streaming texture, events, pacing and the sleep while minimised.
#include "host/window_host.hpp"

#include <string>
#include <string_view>


namespace platform {
namespace {

constexpr const char* window_title = "TESSERAVOLTIX";

// Call it straight after the SDL call that failed, since a later SDL call may replace the error
// text.
std::string sdl_error(const std::string& what) { return what + ": " + SDL_GetError(); }

// SDL falls back to drivers that show nothing when there is no window system; only a user who
// names one in SDL_VIDEODRIVER gets it.
bool shows_nothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

bool named_in_environment(std::string_view driver)
{
    // A substring search, so a driver named within a comma-separated list counts as asked for too.
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return wanted != nullptr && std::string_view(wanted).find(driver) != std::string_view::npos;
}

void start_video()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplayError(SDL_GetError());
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!shows_nothing(driver) || named_in_environment(driver)) return;
    // The constructor calls start_video outside its try block, so SDL has to be shut down here
    // before throwing.
    SDL_Quit();
    throw NoDisplayError("SDL found only its '" + std::string(driver) + "' video driver, which shows nothing");
}

}  // namespace

WindowHost::WindowHost(const WindowSettings& settings)
    : plan_(settings.frame_limit, settings.script_frames),
      pacer_(SDL_GetPerformanceFrequency(), settings.fps)
{
    start_video();
    // The destructor does not run when a constructor throws, so whatever open_window had made is
    // released here. The members' own clean-up would come only after SDL_Quit.
    try {
        open_window(settings.scale);
    } catch (...) {
        texture_.reset();
        renderer_.reset();
        window_.reset();
        SDL_Quit();
        throw;
    }
}

WindowHost::~WindowHost()
{
    // Texture, renderer, window, then SDL itself: each depends on the next. Left to the members'
    // destructors, they would be destroyed after SDL_Quit had already run.
    texture_.reset();
    renderer_.reset();
    window_.reset();
    SDL_Quit();
}

void WindowHost::open_window(int scale)
{
    window_.reset(SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   handheld_width * scale, handheld_height * scale,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
    if (!window_) throw NoDisplayError(sdl_error("cannot open a window"));
    // With no flags SDL prefers an accelerated renderer; the software one is tried only when that
    // fails.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw HostError(sdl_error("cannot draw into the window"));
    // SDL applies this hint to textures as they are created, so it has to be set before the
    // texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: crisp pixels
    // RGBA8888 is a packed format with red in the highest byte of each 32-bit pixel, so the canvas
    // must hold its pixels that way. The size must match the composed picture, which present
    // uploads whole.
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING,
                                     handheld_width, handheld_height));
    if (!texture_) throw HostError(sdl_error("cannot make the screen texture"));
    // Mouse events arrive in handheld pixels; a resized window keeps a whole scale with black borders.
    SDL_RenderSetLogicalSize(renderer_.get(), handheld_width, handheld_height);
    // A 900 x 1000 window would fit the 400 x 480 picture 2.08 times, so it is drawn at twice its
    // size, 800 x 960, with borders around it.
    SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
}

bool WindowHost::keep_running()
{
    // closed_ is tested first, so the plan starts no further pass once the window is closed.
    if (closed_ || !plan_.start_next_pass()) return false;
    wait_for_next_pass();
    // Events are handled after the wait, so the input sampled in this pass is as recent as
    // possible. They may also close the window, hence the second look at closed_.
    handle_pending_events();
    return !closed_;
}

// In a scripted run, events still reach input_, but what it holds is never sampled.
InputSample WindowHost::sample_input() { return plan_.scripted() ? plan_.scripted_input() : input_.sample(); }

void WindowHost::present(const Canvas& top, const Canvas& bottom)
{
    handheld_.compose(top, bottom);
    const Canvas& picture = handheld_.canvas();
    // The pitch is the bytes in one row: 400 pixels of 4 bytes make 1600.
    SDL_UpdateTexture(texture_.get(), nullptr, picture.pixels, picture.width * 4);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    // Clearing also paints the borders that the scaled picture leaves uncovered.
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

void WindowHost::wait_for_next_pass()
{
    const std::uint64_t wait = pacer_.ticks_to_wait(SDL_GetPerformanceCounter());
    // Multiplying first keeps the fraction of a second, and the division rounds down: 166,666
    // ticks at 10,000,000 a second give 16 ms. A wait under a millisecond does not sleep at all.
    const std::uint64_t milliseconds = wait * 1000 / SDL_GetPerformanceFrequency();
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

void WindowHost::handle_pending_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // Checked only once the queue is empty, so a minimise followed by a restore in the same batch
    // does not put the game to sleep.
    if (minimised_) sleep_while_minimised();
}

void WindowHost::handle(const SDL_Event& event)
{
    // The input sees every event first, window events included, because it lets go of everything
    // when focus is lost.
    input_.handle(event);
    if (event.type == SDL_QUIT) closed_ = true;
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        input_.release_all();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        minimised_ = false;
        break;
    default:
        break;
    }
}

void WindowHost::sleep_while_minimised()
{
    // Blocks without using the processor until an event comes. handle() ends the loop by clearing
    // minimised_ or setting closed_; a failing SDL_WaitEvent ends it as well, and the next pass
    // then tries to sleep again.
    SDL_Event event;
    while (minimised_ && !closed_ && SDL_WaitEvent(&event)) handle(event);
    pacer_.restart();  // no hurrying to make up for the time asleep
}

}  // namespace platform
