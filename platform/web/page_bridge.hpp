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

// Tells the page which keys the game uses (page_key_names): it reports those and keeps them from
// scrolling the page.
void offer_keys();

// Waits for the browser's next animation frame, sleeping first for as long as the page is hidden
// (another tab, a minimised window), and returns the frame's time in milliseconds.
double next_animation_frame();
// Whether the page was hidden since the last call.
bool was_hidden();

// Moves the input events the page has queued since the last call into `events`; returns how many.
std::size_t take_events(std::span<PageEvent> events);

// Puts a 400 x 480 RGBA image on the canvas and counts the pass.
void show_frame(const std::uint8_t* rgba, int width, int height);

// Mounts the browser's storage (IndexedDB) on `folder` and reads back what it holds. False when
// the browser has no storage for the page (a private window, storage turned off): the folder is
// then an ordinary folder in memory.
bool mount_storage(const std::string& folder);
// Writes the folder back to the browser's storage; false when that failed.
bool persist_storage();

// The seed parameter of the page's address (?seed=N) as written, or none.
std::optional<std::string> seed_parameter();

// A one-line note under the canvas (an empty text removes it).
void show_note(const std::string& text);
// The game returned from its main with `status`.
void report_end(int status);

}  // namespace platform::page
