// The screens' CRC-32s (zlib's), written a line a frame.
#include "host/frame_digests.hpp"

#include <zlib.h>

#include <array>
#include <cstdio>

#include "host/host_error.hpp"
#include "render/screens.hpp"

namespace platform {
namespace {

// Reduces each screen of the handheld canvas to a CRC-32 and writes both as a line of text per
// frame. The first line computes both digests; later ones recompute a screen only when the changed
// area touches it and otherwise repeat the value in last_. The caller must therefore report every
// change since the previous line, or an outdated digest is written.
std::uint32_t block_digest(const Canvas& canvas, int left, int top, int width, int height)
{
    // Holds the widest block, the top screen: 400 pixels of 3 bytes, 1200 in all.
    std::array<Bytef, handheld_width * 3> row{};
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int y = top; y < top + height; ++y) {
        const std::uint32_t* pixel = canvas.pixels + y * canvas.width + left;
        for (int x = 0; x < width; ++x) {
            // Shifts make the byte order the same on every processor: 0x11223344 gives 11, 22, 33,
            // and the lowest byte is left out.
            row[3 * x] = static_cast<Bytef>(pixel[x] >> 24);
            row[3 * x + 1] = static_cast<Bytef>(pixel[x] >> 16);
            row[3 * x + 2] = static_cast<Bytef>(pixel[x] >> 8);
        }
        crc = crc32(crc, row.data(), static_cast<uInt>(3 * width));
    }
    return static_cast<std::uint32_t>(crc);
}

bool touches_top(const CanvasArea& area) { return area.y0 < bottom_screen_top; }
// y1 is exclusive: an area ending at row 240 touches only the top screen, one ending at 241 the
// bottom too.
bool touches_bottom(const CanvasArea& area) { return area.y1 > bottom_screen_top; }

}  // namespace

std::uint32_t top_screen_digest(const Canvas& handheld)
{
    return block_digest(handheld, 0, 0, top_screen_width, screen_height);
}

std::uint32_t bottom_screen_digest(const Canvas& handheld)
{
    return block_digest(handheld, bottom_screen_left, bottom_screen_top, bottom_screen_width, screen_height);
}

FrameDigests::FrameDigests(const std::filesystem::path& file) : file_(file), out_(file, std::ios::trunc)
{
    if (!out_) throw HostError("cannot write the frame digests to " + file.string());
}

void FrameDigests::write(std::uint64_t pass, const Canvas& handheld, const std::optional<CanvasArea>& changed)
{
    if (failure_) return;
    const bool first = !last_;
    if (first) last_.emplace();
    if (first || (changed && touches_top(*changed))) last_->top = top_screen_digest(handheld);
    if (first || (changed && touches_bottom(*changed))) last_->bottom = bottom_screen_digest(handheld);
    char line[48];
    std::snprintf(line, sizeof line, "%llu %08x %08x\n", static_cast<unsigned long long>(pass),
                  static_cast<unsigned>(last_->top), static_cast<unsigned>(last_->bottom));
    if (!(out_ << line)) failure_ = "cannot write the frame digests to " + file_.string();
}

void FrameDigests::finish()
{
    // Lines may still sit in the stream's buffer, so a write error can first show at this flush.
    if (!failure_ && !out_.flush()) failure_ = "cannot write the frame digests to " + file_.string();
}

}  // namespace platform
