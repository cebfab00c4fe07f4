// SIGHUP, SIGTERM and SIGINT asking the window to close: while one of these is alive, the signals
// only set a flag that the window reads at its next pass (or while it waits), so the run ends as
// when the window is closed, and the recording is written.
#pragma once

#include <signal.h>

#include <array>

namespace platform {

class StopSignals {
public:
    StopSignals();
    // Puts back the handlers there were before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // One of the signals came since this was made.
    bool received() const;

private:
    std::array<struct sigaction, 3> previous_{};
};

}  // namespace platform
