// The newest notice and how long it has been up.
#include "window/core/notices.hpp"

#include <utility>

namespace platform {

void Notices::show(std::string text, std::uint64_t now, std::uint64_t lasting)
{
    text_ = std::move(text);
    since_ = now;
    lasting_ = lasting;
    any_ = true;
}

std::optional<std::string_view> Notices::current(std::uint64_t now) const
{
    if (!any_ || now < since_ || now - since_ >= lasting_) return std::nullopt;
    return text_;
}

}  // namespace platform
