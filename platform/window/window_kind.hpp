// The window as start-up opens it: its settings from the command line, its keys for --help.
#pragma once

#include "host/window_kind.hpp"

namespace platform {

const WindowKind& window_kind();

}  // namespace platform
