// The test mode's host: script frames in, a digest line out for every frame.
#include "web/script_host.hpp"

#include <utility>

namespace platform {

ScriptHost::ScriptHost(ScriptFrames frames, std::optional<std::uint64_t> frame_limit,
                       const std::filesystem::path& digests_file)
    : plan_(frame_limit, std::move(frames)), digests_(digests_file)
{
}

// Composed comparing, as the headless host does for its digests: a screen that did not change is
// not digested again.
void ScriptHost::present(const Canvas& top, const Canvas& bottom)
{
    const auto changed = frame_.compose(top, bottom);
    digests_.write(plan_.pass(), frame_.canvas(), changed);
}

}  // namespace platform
