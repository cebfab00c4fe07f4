// A save's failure shown once per reason, and again after a while.
#include "host/save_notices.hpp"

namespace platform {

std::optional<std::string> SaveNotices::notice_for(std::string_view reason, std::uint64_t now)
{
    const bool shown_lately = any_ && reason == last_reason_ && now - last_shown_ < save_notice_repeat_milliseconds;
    if (shown_lately) return std::nullopt;
    last_reason_ = reason;
    last_shown_ = now;
    any_ = true;
    return "progress cannot be saved: " + last_reason_;
}

}  // namespace platform
