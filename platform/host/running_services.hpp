// The services the game finds running, from start-up until it returns from its main: the SD
// folder and its rename rule, the clock (fixed for a seed), the buttons, the host. Every host's
// start-up uses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "system/host.hpp"
#include "system/sdmc.hpp"

namespace platform {

class RunningServices {
public:
    RunningServices(const std::filesystem::path& sdmc_folder, RenameRule rule, std::optional<std::uint64_t> seed,
                    Host& host);
    // No host, no SD folder (the rename rule back to replace), the clock running and the buttons
    // forgotten, as before start-up.
    ~RunningServices();
    RunningServices(const RunningServices&) = delete;
    RunningServices& operator=(const RunningServices&) = delete;
};

}  // namespace platform
