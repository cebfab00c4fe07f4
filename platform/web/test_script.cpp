// The test mode: a script handed over by the page, played in slices of the browser's time on the
// script host, and its digests and SD folder handed back.
#include "web/test_script.hpp"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "host/input_script.hpp"
#include "web/game_run.hpp"
#include "web/page_bridge.hpp"
#include "web/script_host.hpp"

namespace {

// clang-format off
EM_JS(int, page_test_script_requested, (), {
    return new URLSearchParams(location.search).has('test-script') ? 1 : 0;
});

// playScript writes the script into the file `script_file` of the page's file system, which the
// run reads as the desktop reads --input; the run's end settles the promise
// (page_script_played). A script that the program cannot play (a bad line) rejects it.
EM_JS(void, page_offer_test_script, (const char* script_file), {
    const page = tesseravoltixPage;
    const file = UTF8ToString(script_file);
    page.storage = 'none';
    page.note('Test mode (test-script in the address): the page plays the scripts the browser tests hand ' +
              'it, on an SD folder in memory; stored progress is neither read nor written. ' +
              'Open the page without it to play.');
    page.playScript = (text, frames = 0) => new Promise((resolve, reject) => {
        if (page.scriptPlayed) return reject(new Error('a script is playing already'));
        FS.writeFile(file, text);
        page.scriptPlayed = resolve;
        try {
            _tesseravoltix_play_script(frames);
        } catch (error) {
            page.scriptPlayed = null;
            // The web build catches no C++ exception, so the program's message is lost here: the
            // desktop's --headless --input FILE names the bad line.
            reject(new Error('the page could not read the script (exception ' + error + '); ' +
                             'TESSERAVOLTIX_2DS --headless --input FILE says why'));
        }
    });
});

EM_JS(void, page_script_played, (const char* digests_file, const char* sd_folder), {
    const page = tesseravoltixPage;
    const folder = UTF8ToString(sd_folder);
    const files = {};
    for (const name of FS.readdir(folder)) {
        if (name !== '.' && name !== '..') files[name] = Array.from(FS.readFile(folder + '/' + name));
    }
    const settle = page.scriptPlayed;
    page.scriptPlayed = null;
    settle({digests: FS.readFile(UTF8ToString(digests_file), {encoding: 'utf8'}), files});
});
// clang-format on

// Each slice of passes lasts this long before the browser gets its turn (its events, the
// tests' calls), so that a long script never holds the page for seconds.
constexpr double slice_ms = 50;

// The script handed over, and the run's folder: its SD folder and its digests.
const std::filesystem::path script_file = "/test.script";
const std::filesystem::path run_folder = "/test-script";
const std::filesystem::path sd_folder = run_folder / "sdmc";
const std::filesystem::path digests_file = run_folder / "frames.digests";

// A run from a first start: an empty SD folder, the clock fixed by the script's seed line.
class ScriptRun {
public:
    ScriptRun(platform::InputScript script, std::optional<std::uint64_t> frame_limit)
        : host_(std::move(script.frames), frame_limit, digests_file), game_(host_, sd_folder, script.seed)
    {
    }

    // A slice of passes; false once the run has ended (and been reported).
    bool slice()
    {
        const double until = emscripten_get_now() + slice_ms;
        while (emscripten_get_now() < until) {
            if (game_.pass()) continue;
            const platform::PageFrame& frame = host_.last_frame();
            platform::page::show_area(frame.bytes(), frame.width, 0, 0, frame.width, frame.height);
            page_script_played(digests_file.c_str(), sd_folder.c_str());
            return false;
        }
        return true;
    }

private:
    platform::ScriptHost host_;
    platform::GameRun game_;
};

EM_BOOL play_slice(double, void* data)
{
    auto* run = static_cast<ScriptRun*>(data);
    if (run->slice()) return EM_TRUE;
    delete run;
    return EM_FALSE;
}

}  // namespace

// Plays the script playScript wrote, its first `frames` frames when that is not 0; the SD folder
// of the run before is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void tesseravoltix_play_script(int frames)
{
    auto script = platform::read_input_script(script_file);
    std::filesystem::remove_all(run_folder);
    std::filesystem::create_directories(sd_folder);
    emscripten_set_timeout_loop(
        play_slice, 0,
        new ScriptRun(std::move(script), frames > 0 ? std::optional<std::uint64_t>(frames) : std::nullopt));
}

namespace platform::test_script {

bool requested() { return page_test_script_requested() != 0; }

void offer() { page_offer_test_script(script_file.c_str()); }

}  // namespace platform::test_script
