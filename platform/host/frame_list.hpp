// Which frames a headless run writes as PNG files: all, or a list such as "1,10,200-240".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class FrameListError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class FrameList {
public:
    // Every frame.
    FrameList() = default;
    // Frame numbers and ranges A-B (A <= B, counted from 1) separated by commas. Throws FrameListError.
    static FrameList parse(std::string_view text);

    bool contains(std::uint64_t frame) const;
    bool is_all() const { return ranges_.empty(); }

private:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges_;  // inclusive; none = every frame
};

}  // namespace platform
