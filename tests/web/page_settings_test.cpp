// The page's ?seed=N parameter: whole numbers only, as the desktop's --seed takes them.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "web/page_settings.hpp"

namespace {

TEST(PageSeed, OnlyPlainDecimalNumbersInRangeAreSeeds)
{
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> seed;
    };
    // 18446744073709551615 is 2^64 - 1, the largest seed; one more must be refused, not wrapped
    // round to 0. Leading zeros are allowed and do not mean octal, so "0007" is 7.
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
    for (const auto& [text, seed] : cases) {
        // Comparing optionals keeps the seed 0 apart from a refused text, which has no value.
        EXPECT_EQ(platform::parse_seed(text), seed) << '"' << text << '"';
    }
}

}  // namespace
