// One run of the game module's main on a host, in its three steps (source/main.cpp: StartGame,
// PlayFrame, StopGame), a pass at a time as the page's loops call it: the services started as
// start-up starts them, every game variable as at a process start (a run after Play again too),
// and the end once the host or the game stops it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "host/running_services.hpp"
#include "system/host.hpp"

namespace platform {

class GameRun {
public:
    // Starts the game on `host` (which must outlive the run) with the SD folder `sd_folder`.
    GameRun(Host& host, const std::filesystem::path& sd_folder, std::optional<std::uint64_t> seed);

    // One pass, aptMainLoop() and PlayFrame(); false once the game has ended: it has stopped, the
    // services are down and the host has finished.
    bool pass();

private:
    Host& host_;
    std::optional<RunningServices> services_;
};

}  // namespace platform
