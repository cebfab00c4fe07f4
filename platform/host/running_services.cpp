// Starting and stopping the services in the order the game relies on.
#include "host/running_services.hpp"

#include "system/clock.hpp"
#include "system/hid.hpp"

namespace platform {

RunningServices::RunningServices(const std::filesystem::path& sdmc_folder, RenameRule rule,
                                 std::optional<std::uint64_t> seed, Host& host)
{
    set_sdmc_root(sdmc_folder);
    set_rename_rule(rule);
    if (seed) fix_clock(*seed);
    reset_hid();
    install_host(&host);
}

RunningServices::~RunningServices()
{
    install_host(nullptr);
    reset_hid();
    release_clock();
    set_rename_rule(RenameRule::replace);
    set_sdmc_root({});
}

}  // namespace platform
