// Whole numbers as --seed, --frames, input scripts and the page's ?seed=N take them.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "host/decimal.hpp"

namespace {

// The result is an optional, so refused text stays distinct from a valid 0.
TEST(Decimal, OnlyPlainDigitsInRangeAreNumbers)
{
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> number;
    };
    // 18446744073709551615 is the largest 64-bit value. The next number also has 20 digits, so a
    // check on length alone would let it through and it would wrap to 0. Leading zeros are
    // accepted and do not mean octal.
    const Case cases[] = {
        {"0", 0},
        {"424242", 424242},
        {"0007", 7},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"????????????????????????????????", std::nullopt},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(platform::parse_decimal(text), number) << '"' << text << '"';
    }
}

}  // namespace
