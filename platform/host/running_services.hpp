// The services the game finds running, from start-up until it returns from its main: the SD
// folder, the clock (fixed for a seed), the buttons, the host. Every host's start-up uses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "system/host.hpp"

namespace platform {

class RunningServices {
public:
    RunningServices(const std::filesystem::path& sdmc_folder, std::optional<std::uint64_t> seed, Host& host);
    // No host, no SD folder, the clock running and the buttons forgotten, as before start-up.
    ~RunningServices();
    RunningServices(const RunningServices&) = delete;
    RunningServices& operator=(const RunningServices&) = delete;
};

}  // namespace platform
