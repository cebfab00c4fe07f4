// The web edition's main: it plays the handheld's start-up code in the page. It mounts the SD
// folder on the browser's storage, fixes the clock for ?seed=N, installs the web host, calls the
// game's main and keeps the progress once more after it returns.
#include <cstdint>
#include <optional>

#include "host/decimal.hpp"
#include "host/running_services.hpp"
#include "web/page_bridge.hpp"
#include "web/web_host.hpp"

// The game module's main, renamed by platform/game_shim.h.
int tesseravoltix_game_main();

namespace {

constexpr const char* sd_folder = "/sdmc";

std::optional<std::uint64_t> page_seed()
{
    const auto text = platform::page::seed_parameter();
    if (!text) return std::nullopt;
    const auto seed = platform::parse_decimal(*text);
    if (!seed) platform::page::show_note("The seed in the address is not a whole number: the clock runs as usual.");
    return seed;
}

bool ready_sd_folder()
{
    const bool kept = platform::page::mount_storage(sd_folder);
    if (!kept) {
        platform::page::show_note(
            "This browser keeps no storage for the page: progress lasts until the page is closed.");
    }
    return kept;
}

}  // namespace

int main()
{
    platform::page::offer_keys();
    const auto seed = page_seed();
    const bool storage_kept = ready_sd_folder();

    platform::WebHost host({sd_folder, storage_kept});
    int status = 0;
    {
        platform::RunningServices services(sd_folder, seed, host);
        status = tesseravoltix_game_main();
    }
    host.finish();
    platform::page::report_end(status);
    return status;
}
