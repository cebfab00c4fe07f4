// The picture a window or the page shows, kept to compare the next one with: only the rows that
// differ need uploading, and a picture equal to it needs nothing at all.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "render/canvas.hpp"

namespace platform {

// Rows [first, end) of a picture.
struct RowSpan {
    int first;
    int end;

    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

class ShownPicture {
public:
    // Takes `picture` as the one shown and says which rows differ from the one shown before:
    // none (nullopt) for an equal picture, all of them for the first or one of another size.
    std::optional<RowSpan> take(const Canvas& picture);
    // The next picture counts as new in every row (the texture it was in was lost, say).
    void forget() { pixels_.clear(); }

private:
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
