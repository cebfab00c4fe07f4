// The web edition's main: it plays the handheld's start-up code in the page. It mounts the SD
// folder on the browser's storage and fixes the clock for ?seed=N; once the storage is ready it
// starts the services with the web host and the game, and the browser's animation frames run the
// game's loop, one pass (PlayFrame) at a time, until SELECT ends it; the page's "Play again"
// starts it anew. No call waits: nothing needs to unwind the game's stack. With ?test-script in
// the address it does none of this and plays the browser tests' scripts (test_script.hpp).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <optional>

#include "host/decimal.hpp"
#include "web/game_run.hpp"
#include "web/page_bridge.hpp"
#include "web/test_script.hpp"
#include "web/web_host.hpp"

namespace {

constexpr const char* sd_folder = "/sdmc";

std::optional<std::uint64_t> page_seed()
{
    const auto text = platform::page::seed_parameter();
    if (!text) return std::nullopt;
    const auto seed = platform::parse_decimal(*text);
    if (!seed) platform::page::show_note("The seed in the address is not a whole number: the clock runs as usual.");
    return seed;
}

// One run of the game in the page, its passes on the frames the web host lets through, until
// SELECT ends it.
class PageRun {
public:
    PageRun(std::optional<std::uint64_t> seed, bool storage_kept) : host_({storage_kept}), game_(host_, sd_folder, seed)
    {
    }

    // One animation frame; false once the game has ended.
    bool frame(double now_ms)
    {
        if (!host_.pass_due(now_ms)) return true;
        if (game_.pass()) return true;
        platform::page::report_end(0);
        return false;
    }

private:
    platform::WebHost host_;
    platform::GameRun game_;
};

EM_BOOL animation_frame(double now_ms, void* data)
{
    auto* run = static_cast<PageRun*>(data);
    if (run->frame(now_ms)) return EM_TRUE;
    delete run;
    return EM_FALSE;
}

void start_run(bool storage_kept)
{
    emscripten_request_animation_frame_loop(animation_frame, new PageRun(page_seed(), storage_kept));
}

}  // namespace

// The storage is mounted (or the browser has none for the page, or it did not answer; the page
// said so): the game starts.
extern "C" EMSCRIPTEN_KEEPALIVE void tesseravoltix_storage_mounted(void*, int kept) { start_run(kept != 0); }

// The page's "Play again", after SELECT ended the game (the page has set its own state back): the
// same start-up once more, on the folder mounted at the first.
extern "C" EMSCRIPTEN_KEEPALIVE void tesseravoltix_play_again(int kept) { start_run(kept != 0); }

int main()
{
    platform::page::offer_keys();
    platform::page::offer_how_to_play();
    if (platform::test_script::requested()) {
        platform::test_script::offer();  // the browser tests' scripts instead of a game
        return 0;
    }
    platform::page::start_mount(sd_folder, nullptr);
    return 0;
}
