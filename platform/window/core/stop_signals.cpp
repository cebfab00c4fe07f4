// The flag behind StopSignals: a signal handler may do no more than set it.
#include "window/core/stop_signals.hpp"

namespace platform {
namespace {

constexpr std::array<int, 3> stop_signals{SIGHUP, SIGTERM, SIGINT};

volatile sig_atomic_t stop_received = 0;

extern "C" void note_stop(int) { stop_received = 1; }

}  // namespace

StopSignals::StopSignals()
{
    stop_received = 0;
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < stop_signals.size(); ++i) sigaction(stop_signals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < stop_signals.size(); ++i) sigaction(stop_signals[i], &previous_[i], nullptr);
}

bool StopSignals::received() const { return stop_received != 0; }

}  // namespace platform
