// The browser's side of the web host, in JavaScript run through Emscripten. Nothing here waits:
// the storage's work goes on in the browser and reports back (tesseravoltix_storage_mounted, the
// page's `persisting` flag). The page's script defines the object tesseravoltixPage.
#include "web/page_bridge.hpp"

#include <emscripten.h>

#include <array>
#include <string_view>
#include <vector>

#include "3ds.h"
#include "host/how_to_play.hpp"

namespace {

// clang-format off
EM_JS(void, page_offer_keys, (const char* keys, const char* buttons, const char* kinds, const char* sources,
                             const char* select_keys), {
    const lines = text => UTF8ToString(text).split('\n');
    tesseravoltixPage.setKeys(lines(keys), lines(buttons), lines(kinds), lines(sources), lines(select_keys));
});

EM_JS(void, page_offer_how_to_play, (const char* topics, const char* texts), {
    tesseravoltixPage.setHowToPlay(UTF8ToString(topics).split('\n'), UTF8ToString(texts).split('\n'));
});

EM_JS(int, page_take_events, (int32_t* out, int capacity), {
    const queue = tesseravoltixPage.events;
    if (queue.length === 0) return 0;  // most passes: nothing made, nothing for the collector
    const count = Math.min(capacity, Math.floor(queue.length / 3));
    HEAP32.set(queue.slice(0, count * 3), out >> 2);
    queue.splice(0, count * 3);
    return count;
});

// The block's rows are viewed in the program's memory, not copied, and only the block is put;
// every call counts a pass, one that puts nothing too.
EM_JS(void, page_show_area, (const uint8_t* rgba, int width, int x0, int y0, int x1, int y1), {
    const page = tesseravoltixPage;
    if (x1 > x0 && y1 > y0) {
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba + y0 * width * 4, (y1 - y0) * width * 4);
        page.context.putImageData(new ImageData(pixels, width, y1 - y0), 0, y0, x0, 0, x1 - x0, y1 - y0);
        const was = page.changed;  // for the view to draw: blocks put since it last drew, together
        page.changed = was ? {x0: Math.min(was.x0, x0), y0: Math.min(was.y0, y0), x1: Math.max(was.x1, x1),
                              y1: Math.max(was.y1, y1)} : {x0, y0, x1, y1};
    }
    page.passes += 1;
    const now = performance.now();
    page.timing.passMs += now - page.timing.passStart;
    if (page.timing.firstFrameMs === null) page.timing.firstFrameMs = now;
});

// One call at the top of every animation frame: the pass is timed from here, and the page's state
// comes back as PassState's fields, one bit each in their order (1 held, 2 held before, 4 persisting,
// 8 persist failed, 16 events queued). The game sleeps while the page is hidden and while the page
// holds it (a question over it).
EM_JS(int, page_pass_begins, (), {
    const page = tesseravoltixPage;
    page.timing.passStart = performance.now();
    let state = 0;
    if (page.hidden || page.holding) {
        page.hiddenSinceLastPass = true;
        state |= 1;
    } else if (page.hiddenSinceLastPass) {
        page.hiddenSinceLastPass = false;
        state |= 2;
    }
    if (page.persisting) {
        state |= 4;
    } else if (page.persistFailed) {
        page.persistFailed = false;
        state |= 8;
    }
    if (page.events.length > 0) state |= 16;
    return state;
});

// The SD folder read back from the browser's storage, then the game started (once): with the
// progress in memory where the browser has no storage, where another page of the site holds it
// open at another version (the open is "blocked" until that page closes), or where it does not
// answer within storage_wait_ms. A stored record that is no file or folder is left out and named;
// the rest is read. Each case says so on the page, and what the player can do.
EM_JS(void, page_start_mount, (const char* folder_text, void* run, int storage_wait_ms), {
    const folder = UTF8ToString(folder_text);
    const page = tesseravoltixPage;
    FS.mkdir(folder);
    let timer = null;
    let settled = false;
    const mounted = (kept, note) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (note) page.note(note);
        page.storage = kept ? 'browser' : 'memory';
        _tesseravoltix_storage_mounted(run, kept ? 1 : 0);
    };
    const in_memory = note => {
        try { FS.unmount(folder); } catch (ignored) {}
        mounted(false, note);
    };
    if (typeof indexedDB === 'undefined' || !indexedDB) {
        return mounted(false, 'This browser keeps no storage for the page: progress lasts until the page is closed.');
    }
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (error) {
        console.warn('TESSERAVOLTIX: the browser storage cannot be used:', error);
        return mounted(false, 'This browser keeps no storage for the page: progress lasts until the page is closed.');
    }
    const skipped = [];
    const store_entry = IDBFS.storeLocalEntry;
    IDBFS.storeLocalEntry = (path, entry, callback) => store_entry(path, entry, error => {
        if (error) {
            console.warn('TESSERAVOLTIX: a stored record cannot be read, left out:', path, error);
            skipped.push(String(path).slice(folder.length + 1, folder.length + 81));
        }
        callback(null);
    });
    // The request IDBFS opens, to hear that it is blocked and to close what it opens too late (its
    // upgrade still makes the database as the next visit needs it).
    const factory = IDBFS.indexedDB();
    const open = factory.open;
    let request = null;
    factory.open = function(...names) { return request = open.apply(this, names); };
    const give_up = note => {
        if (request) {
            request.onsuccess = event => event.target.result.close();
            request.onerror = event => event.preventDefault();
        }
        in_memory(note);
    };
    try {
        FS.syncfs(true, error => {
            if (settled) return;
            if (error) {
                console.warn('TESSERAVOLTIX: the browser storage cannot be used:', error);
                return in_memory('This browser keeps no storage for the page: progress lasts until the page is closed.');
            }
            mounted(true, skipped.length === 0 ? "" :
                    "Left out of the stored progress, as it cannot be read: " + skipped.join(", ") +
                    ". The rest is loaded, and progress is kept.");
        });
    } finally {
        delete factory.open;
    }
    if (request && request.addEventListener) {
        request.addEventListener('blocked', () => give_up(
            "Another tab of this site holds the game's storage: progress lasts until this page is closed. " +
            "Close the other tab, then reload this page to keep your progress."));
    }
    timer = setTimeout(() => give_up(
        "The browser's storage does not answer: progress lasts until this page is closed. " +
        "Close the site's other tabs and reload this page to keep your progress."), storage_wait_ms);
});

EM_JS(void, page_start_persist, (), {
    const page = tesseravoltixPage;
    page.persisting = true;
    FS.syncfs(false, error => {
        page.persisting = false;
        if (error) {
            console.warn('TESSERAVOLTIX: progress could not be stored in the browser:', error);
            page.persistFailed = true;
        } else {
            page.saves += 1;
        }
        if (page.endAfterPersist !== null) page.ended(page.endAfterPersist);
    });
});

EM_JS(int, page_seed_parameter, (char* out, int capacity), {
    const value = new URLSearchParams(location.search).get('seed');
    if (value === null) return -1;
    if (lengthBytesUTF8(value) >= capacity) return capacity;
    stringToUTF8(value, out, capacity);
    return lengthBytesUTF8(value);
});

EM_JS(void, page_show_note, (const char* text), {
    tesseravoltixPage.note(UTF8ToString(text));
});

EM_JS(void, page_show_notice, (const char* text), {
    tesseravoltixPage.notice(UTF8ToString(text));
});

EM_JS(void, page_report_end, (int status), {
    const page = tesseravoltixPage;
    if (page.persisting) page.endAfterPersist = status;  // once the progress is stored
    else page.ended(status);
});
// clang-format on

}  // namespace

namespace platform::page {

static_assert(sizeof(PageEvent) == 3 * sizeof(std::int32_t), "the page writes events as three 32-bit words");

namespace {

template <typename Names>
std::string lines_of(const Names& names, auto name_of)
{
    std::string lines;
    for (const auto& entry : names) {
        if (!lines.empty()) lines += '\n';
        lines += name_of(entry);
    }
    return lines;
}

}  // namespace

void offer_keys()
{
    const auto keys = lines_of(page_keys, [](const PageKey& key) { return key.name; });
    const auto buttons = lines_of(handheld_buttons(), [](const HandheldButton& button) { return button.name; });
    const auto name = [](std::string_view text) { return text; };
    const auto kinds = lines_of(page_event_kind_names, name);
    const auto sources = lines_of(button_source_names, name);
    std::vector<std::string_view> select_keys;
    for (const PageKey& key : page_keys) {
        if (key.button == KEY_SELECT) select_keys.push_back(key.name);
    }
    const auto select_lines = lines_of(select_keys, name);
    page_offer_keys(keys.c_str(), buttons.c_str(), kinds.c_str(), sources.c_str(), select_lines.c_str());
}

void offer_how_to_play()
{
    const auto topics = lines_of(how_to_play(), [](const HowToPlayItem& item) { return item.topic; });
    const auto texts = lines_of(how_to_play(), [](const HowToPlayItem& item) { return item.text; });
    page_offer_how_to_play(topics.c_str(), texts.c_str());
}

std::size_t take_events(std::span<PageEvent> events)
{
    const int count = page_take_events(reinterpret_cast<std::int32_t*>(events.data()), static_cast<int>(events.size()));
    return static_cast<std::size_t>(count);
}

void show_area(const std::uint8_t* rgba, int width, int x0, int y0, int x1, int y1)
{
    page_show_area(rgba, width, x0, y0, x1, y1);
}

PassState pass_begins()
{
    const int bits = page_pass_begins();
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

void start_mount(const std::string& folder, void* run) { page_start_mount(folder.c_str(), run, storage_wait_ms); }

void start_persist() { page_start_persist(); }

std::optional<std::string> seed_parameter()
{
    std::array<char, 32> text{};
    const int length = page_seed_parameter(text.data(), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    if (length >= static_cast<int>(text.size())) return std::string(text.size(), '?');  // too long to be a seed
    return std::string(text.data(), static_cast<std::size_t>(length));
}

void show_note(const std::string& text) { page_show_note(text.c_str()); }

void show_notice(const std::string& text) { page_show_notice(text.c_str()); }

void report_end(int status) { page_report_end(status); }

}  // namespace platform::page
