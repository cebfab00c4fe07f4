// aptMainLoop: the host decides whether one more frame runs.
#include "3ds.h"
#include "system/host.hpp"

extern "C" bool aptMainLoop(void) { return platform::current_host().keep_running(); }
