// The kinds of host this build's program can open, in one list.
#pragma once

#include <span>

#include "host/host_kind.hpp"

namespace platform {

// The headless host, and the window where the build has one (the kind a run opens when no
// option picks another). Their options are checked, and listed in --help, in this order.
std::span<const HostKind* const> host_kinds();

}  // namespace platform
