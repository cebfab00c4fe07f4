// The headless host as start-up opens it: --headless and its frame dumps.
#pragma once

#include <span>

#include "host/host_kind.hpp"

namespace platform {

const HostKind& headless_kind();

// The kinds of a build without a window: the headless host alone.
std::span<const HostKind* const> headless_only();

}  // namespace platform
