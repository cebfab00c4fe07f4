// The list of host kinds: adding a host is a line here and its own folder.
#include "program/host_kinds.hpp"

#include <array>

#include "headless/headless_kind.hpp"
#ifdef TESSERAVOLTIX_WINDOW
#include "window/window_kind.hpp"
#endif

namespace platform {

std::span<const HostKind* const> host_kinds()
{
    static const std::array kinds{
        &headless_kind(),
#ifdef TESSERAVOLTIX_WINDOW
        &window_kind(),
#endif
    };
    return kinds;
}

}  // namespace platform
