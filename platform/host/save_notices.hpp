// When progress cannot be saved, the notice a host shows over the game: "progress cannot be saved:
// REASON". A failing save fails in several calls, and every later save fails again, so a reason is
// shown once and again only after save_notice_repeat_milliseconds, or when another reason came.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint64_t save_notice_repeat_milliseconds = 60000;

class SaveNotices {
public:
    // The notice to show for a save that failed for `reason` at `now` (milliseconds on any steady
    // clock), or none when it was shown lately.
    std::optional<std::string> notice_for(std::string_view reason, std::uint64_t now);

private:
    std::string last_reason_;
    std::uint64_t last_shown_ = 0;
    bool any_ = false;
};

}  // namespace platform
