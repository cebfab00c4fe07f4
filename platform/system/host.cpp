// The installed host, and the stand-in used while none is installed.
#include "system/host.hpp"

namespace platform {
namespace {

// Before start-up and after shut-down: no frame runs, nothing is held, nothing is shown.
class IdleHost final : public Host {
public:
    bool keep_running() override { return false; }
    InputSample sample_input() override { return {}; }
    void present(const Canvas&, const Canvas&) override {}
};

IdleHost idle_host;
Host* installed_host = nullptr;

}  // namespace

void install_host(Host* host) { installed_host = host; }

Host& current_host() { return installed_host != nullptr ? *installed_host : idle_host; }

}  // namespace platform
