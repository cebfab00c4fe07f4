// A test's way to place a kill exactly inside a save: the run stops itself (SIGSTOP) the first
// time its save reaches the named step, so a test that waits for the stop and then kills the
// process knows what the SD folder held at that moment, however long a save takes on the disk.
// Only the headless host turns it on, from TESSERAVOLTIX_STOP_SAVE_AT (headless/headless_host.hpp);
// a stopped run loses nothing and goes on where it stopped after SIGCONT.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The steps of a save as the SD folder sees them, in order.
enum class SaveStep {
    opened,   // the temporary file created, nothing written to it yet
    writing,  // the first byte handed to it (still in the stream's buffer)
    closed,   // the temporary file whole, closed and synced; the progress file untouched
    removed,  // the old progress file removed (the card's rule): the temporary file is the only copy
    renamed,  // the temporary file renamed over the progress file, the folder not yet synced
};

// The step a name gives ("opened" ... "renamed"), or nothing for another name.
std::optional<SaveStep> save_step_named(std::string_view name);
// The names of the steps, in order, for a message: "opened, writing, ...".
std::string save_step_names();

// The step to stop at (nothing: never stop, the default).
void stop_save_at(std::optional<SaveStep> step);
// Called by the SD folder as a save goes on: stops the process there if this is the step named
// and it has not stopped there before in this run.
void save_step_reached(SaveStep step);

}  // namespace platform
