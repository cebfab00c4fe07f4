// The calls between the web host and the browser: animation frames and visibility, the page's
// input events, the frames shown on the canvas, the browser's storage behind the SD folder, and the
// notes under the canvas. The page's own script (page/page.js) keeps the queue of input events,
// the key table and the notes; everything else happens here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "web/page_input.hpp"

namespace platform::page {

// Tells the page which keys the game uses (page_keys): it reports those and keeps them from
// scrolling the page; the handheld's buttons by name (handheld_buttons()), the numbers its
// on-screen buttons and gamepads report; and which keys are SELECT (the page asks before one quits).
void offer_keys();
// Hands the page the how-to-play text (how_to_play()) for its help: tesseravoltixPage.howToPlay,
// a list of {topic, text}.
void offer_how_to_play();

// Moves the input events the page has queued since the last call into `events`; returns how many.
std::size_t take_events(std::span<PageEvent> events);

// Puts the block [x0, x1) x [y0, y1) of an RGBA image `width` pixels wide at its place on the
// canvas (nothing when it is empty) and counts the pass.
void show_area(const std::uint8_t* rgba, int width, int x0, int y0, int x1, int y1);
// What the page says at the top of an animation frame, in one call: the page times from here to
// the pass's show_area (tesseravoltixPage.timing, milliseconds summed over the passes, and the
// first frame's time since the page began to load; a frame that runs no pass starts it again at
// the next).
struct PassState {
    // Hidden (another tab, a minimised window), or a question or the help over the screens.
    bool held = false;
    bool held_before = false;     // not held now, but held since the last frame that was not
    bool persisting = false;      // a write-back of the SD folder is still going on
    bool persist_failed = false;  // the last write-back failed (said once for each)
    bool events_queued = false;   // input events wait for take_events
};
PassState pass_begins();

// How long the browser's storage may take to answer before the game starts without it.
inline constexpr int storage_wait_ms = 5000;

// Mounts the browser's storage (IndexedDB) on `folder` and reads back what it holds, then calls
// tesseravoltix_storage_mounted(run, kept) (web_entry.cpp) once. Not kept: the browser has no
// storage for the page (a private window, storage turned off), another page of the site holds it
// open at another version, or it did not answer within storage_wait_ms; the folder is then an
// ordinary folder in memory. A stored record that is no file or folder is left out. The page's
// note says what happened and what the player can do.
void start_mount(const std::string& folder, void* run);
// Starts writing the folder back to the browser's storage.
void start_persist();

// The seed parameter of the page's address (?seed=N) as written, or none.
std::optional<std::string> seed_parameter();

// A one-line note under the canvas (an empty text removes it).
void show_note(const std::string& text);
// A notice over the top of the screens for two seconds ("progress cannot be saved: REASON").
void show_notice(const std::string& text);
// The game ended with `status`; the page says so once the last write-back is done.
void report_end(int status);

}  // namespace platform::page
