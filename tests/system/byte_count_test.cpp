// Byte counts from outside values: whole products, refused where this target's size_t cannot hold them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "system/byte_count.hpp"

namespace {

// Each width, height and depth triple in the table goes through checked_byte_count and must give
// either the exact product or no value at all. Products that need more than 32 bits take their
// expectation from the width of size_t, so the same table holds on 32-bit and 64-bit builds.
constexpr bool size_t_has_64_bits = sizeof(std::size_t) == 8;
constexpr std::int64_t int_max = std::numeric_limits<int>::max();

TEST(ByteCount, IsTheWholeProductOrNothing)
{
    struct Case {
        std::int64_t w, h, depth;
        std::optional<std::uint64_t> bytes;
    };
    const std::optional<std::uint64_t> only_in_64_bits_2_32 =
        size_t_has_64_bits ? std::optional<std::uint64_t>{std::uint64_t{1} << 32} : std::nullopt;
    // (2^31 - 1)^2 * 4 is 2^64 - 2^34 + 4, which still fits 64 unsigned bits; the cast on the
    // first factor keeps the multiplication unsigned.
    const std::optional<std::uint64_t> only_in_64_bits_ints =
        size_t_has_64_bits ? std::optional<std::uint64_t>{std::uint64_t(int_max) * int_max * 4} : std::nullopt;
    for (const Case c : {
             Case{550, 860, 4, 1'892'000}, Case{0, int_max, 4, 0},
             Case{1 << 15, 1 << 15, 4, only_in_64_bits_2_32},  // 0 when wrapped in 32 bits
             Case{(1 << 14) - 1, 1 << 16, 4, (std::uint64_t{1} << 32) - (1 << 18)},
             Case{int_max, int_max, 4, only_in_64_bits_ints},
             Case{std::int64_t{1} << 40, std::int64_t{1} << 40, 1, std::nullopt},  // past 64 bits too
             Case{-1, 4, 4, std::nullopt}, Case{4, -4, -1, std::nullopt},          // two negatives make no size
         }) {
        const auto bytes = platform::checked_byte_count({c.w, c.h, c.depth});
        EXPECT_EQ(bytes.has_value(), c.bytes.has_value()) << c.w << " x " << c.h << " x " << c.depth;
        // EXPECT_EQ above does not stop the test, so both sides are checked again before either is
        // dereferenced.
        if (bytes && c.bytes) {
            EXPECT_EQ(*bytes, *c.bytes) << c.w << " x " << c.h << " x " << c.depth;
        }
    }
}

}  // namespace
