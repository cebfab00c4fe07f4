// The window as start-up opens it: its settings from the command line, its keys for --help.
#pragma once

#include "host/host_kind.hpp"

namespace platform {

const HostKind& window_kind();

}  // namespace platform
