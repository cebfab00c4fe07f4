// Parsing and asking the list of frames to dump.
#include "host/frame_list.hpp"

#include <string>

#include "host/decimal.hpp"

namespace platform {
namespace {

std::uint64_t frame_number(std::string_view text, std::string_view item)
{
    const auto number = parse_decimal(text);
    // An empty text is no number either, so "1,,2", "5-" and a trailing comma all throw. The
    // message quotes the whole item, not just the half that failed.
    if (!number || *number == 0) {
        throw FrameListError("'" + std::string(item) + "' is not a frame number or range (frames count from 1)");
    }
    return *number;
}

std::pair<std::uint64_t, std::uint64_t> parse_item(std::string_view item)
{
    // Splits at the first dash only: "1-2-3" leaves "2-3" as the last frame, which parse_decimal
    // refuses.
    const auto dash = item.find('-');
    if (dash == std::string_view::npos) {
        const auto frame = frame_number(item, item);
        return {frame, frame};
    }
    const auto first = frame_number(item.substr(0, dash), item);
    const auto last = frame_number(item.substr(dash + 1), item);
    if (last < first) throw FrameListError("'" + std::string(item) + "' ends before it starts");
    return {first, last};
}

}  // namespace

FrameList FrameList::parse(std::string_view text)
{
    FrameList list;
    // Parses an item before looking for the end, so an empty text throws instead of returning a
    // list without ranges, which would mean every frame.
    while (true) {
        const auto comma = text.find(',');
        list.ranges_.push_back(parse_item(text.substr(0, comma)));
        if (comma == std::string_view::npos) return list;
        text.remove_prefix(comma + 1);
    }
}

bool FrameList::contains(std::uint64_t frame) const
{
    if (ranges_.empty()) return true;
    // Ranges are kept as written, unsorted and possibly overlapping, so each may have to be tried.
    for (const auto& [first, last] : ranges_) {
        if (first <= frame && frame <= last) return true;
    }
    return false;
}

}  // namespace platform
