// Short notices the window shows over the game for a moment ("screenshot saved: PATH"): the
// newest one, for notice_milliseconds after it came. Drawn by the window only, never into a frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint64_t notice_milliseconds = 2000;

class Notices {
public:
    // A new notice at `now` (milliseconds on any steady clock) replaces the one shown; it shows
    // for `lasting` milliseconds.
    void show(std::string text, std::uint64_t now, std::uint64_t lasting = notice_milliseconds);
    // The notice to show at `now`; none once it has been up for as long as it lasts.
    std::optional<std::string_view> current(std::uint64_t now) const;

private:
    std::string text_;
    std::uint64_t since_ = 0;
    std::uint64_t lasting_ = notice_milliseconds;
    bool any_ = false;
};

}  // namespace platform
