// The command line: what good lines set, and which are usage errors.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "headless/headless_kind.hpp"
#include "host/options.hpp"

namespace {

using platform::Options;

// Turns a braced list of words into Options under the headless_only() kind. The list holds only
// what follows the program's name, so parse({}) stands for a line without arguments. A UsageError
// passes straight through to the calling test.
Options parse(std::vector<const char*> arguments)
{
    return platform::parse_options(arguments, platform::headless_only());
}

TEST(Options, Defaults)
{
    const Options options = parse({});
    EXPECT_FALSE(options.headless);
    // One expectation for five options: it fails as soon as one of them converts to true, without
    // telling which.
    EXPECT_FALSE(options.input || options.frames || options.dump || options.sdmc || options.seed);
    EXPECT_TRUE(options.dump_frames.is_all());
}

// Each case checks only the fields its line is about. Among the rules held here:
// 18446744073709551615, which is 2^64 - 1, is still a good frame count; of two --frames the later
// wins; --help is honoured though an unknown option follows it; and --version frees --headless
// from needing --input or --frames.
TEST(Options, GoodCommandLines)
{
    struct Case {
        std::vector<const char*> arguments;
        std::function<void(const Options&)> check;
    };
    // clang-format off
    const Case cases[] = {
        {{"--headless", "--input", "play.txt"},
         [](const Options& o) { EXPECT_TRUE(o.headless); EXPECT_EQ(o.input, "play.txt"); }},
        {{"--headless", "--input=play.txt"}, [](const Options& o) { EXPECT_EQ(o.input, "play.txt"); }},
        {{"--headless", "--frames", "3"}, [](const Options& o) { EXPECT_EQ(o.frames, 3u); }},
        {{"--headless", "--frames=18446744073709551615"},
         [](const Options& o) { EXPECT_EQ(o.frames, 18446744073709551615ull); }},
        {{"--headless", "--frames", "3", "--dump", "/tmp/d", "--dump-frames", "1,10,200-240"},
         [](const Options& o) {
             EXPECT_EQ(o.dump, "/tmp/d");
             // 220 lies inside the range 200-240, while 2 lies between the single entries 1 and
             // 10, so a comma must not be read as a range.
             EXPECT_TRUE(o.dump_frames.contains(220));
             EXPECT_FALSE(o.dump_frames.contains(2));
         }},
        {{"--headless", "--frames", "3", "--digests", "/tmp/d.txt"},
         [](const Options& o) { EXPECT_EQ(o.digests, "/tmp/d.txt"); EXPECT_FALSE(o.dump); }},
        {{"--sdmc", "/tmp/card", "--seed", "0"},
         [](const Options& o) { EXPECT_EQ(o.sdmc, "/tmp/card"); EXPECT_EQ(o.seed, 0u); EXPECT_FALSE(o.sdmc_card); }},
        {{"--sdmc-card"}, [](const Options& o) { EXPECT_TRUE(o.sdmc_card); }},
        {{"--seed=3845678901234"}, [](const Options& o) { EXPECT_EQ(o.seed, 3845678901234u); }},
        {{"--frames", "5"}, [](const Options& o) { EXPECT_FALSE(o.headless); EXPECT_EQ(o.frames, 5u); }},
        {{"--frames", "5", "--frames", "6"}, [](const Options& o) { EXPECT_EQ(o.frames, 6u); }},
        {{"--input", "play.txt"}, [](const Options& o) { EXPECT_EQ(o.input, "play.txt"); }},
        {{"--help", "--no-such-option"}, [](const Options& o) { EXPECT_TRUE(o.show_help); }},
        {{"--version"}, [](const Options& o) { EXPECT_TRUE(o.show_version); }},
        {{"--headless", "--version"}, [](const Options& o) { EXPECT_TRUE(o.show_version); }},
    };
    // clang-format on
    for (const auto& [arguments, check] : cases) {
        // The expectations sit in the lambdas above, so the trace adds the command line to a
        // failure's report.
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // A UsageError here is not caught in the loop: it fails the test and leaves the later
        // cases unrun.
        check(parse(arguments));
    }
}

// Each line should break one rule only, since the message must match: --headless=yes comes with
// --frames 1 so that a missing --frames cannot be the complaint. The seed 18446744073709551616 is
// 2^64, one more than 64 bits hold.
TEST(Options, UsageErrors)
{
    struct Case {
        std::vector<const char*> arguments;
        // Only the beginning of the expected text, so a case may stop before the wording that
        // follows, as "'0' is not" does.
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"play.txt"}, "unexpected argument 'play.txt'"},
        {{"--"}, "unknown option '--'"},
        {{"--input"}, "--input needs a value"},
        {{"--input="}, "--input needs a value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames wants a whole number from 1"},
        {{"--frames", "-3"}, "--frames wants a whole number from 1"},
        {{"--frames", "3x"}, "--frames wants a whole number from 1"},
        {{"--frames="}, "--frames wants a whole number from 1"},
        {{"--seed", "0x10"}, "--seed wants a whole number from 0"},
        {{"--seed", "18446744073709551616"}, "--seed wants a whole number from 0"},
        {{"--headless=yes", "--frames", "1"}, "--headless takes no value"},
        {{"--help=me"}, "--help takes no value"},
        {{"--headless"}, "--headless needs --input FILE or --frames N"},
        {{"--headless", "--seed", "4"}, "--headless needs --input FILE or --frames N"},
        {{"--dump", "/tmp/d"}, "--dump works only with --headless"},
        {{"--headless", "--frames", "2", "--no-draw", "--digests", "d"}, "--no-draw renders no frames"},
        {{"--headless", "--frames", "2", "--dump-frames", "1"}, "--dump-frames needs --dump DIR"},
        {{"--headless", "--frames", "2", "--dump", "d", "--dump-frames", "4-2"}, "--dump-frames: '4-2' ends before"},
        {{"--headless", "--frames", "2", "--dump", "d", "--dump-frames", "0"}, "--dump-frames: '0' is not"},
    };
    // clang-format on
    for (const auto& [arguments, message] : cases) {
        try {
            parse(arguments);
            // Reached only when parse returned instead of throwing; the failure is recorded and
            // the loop goes on to the next case.
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(arguments);
        } catch (const platform::UsageError& error) {
            // With 0 as its start, rfind tries position 0 alone: it gives 0 when the error begins
            // with message and npos otherwise, even if message occurs further on.
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u)
                << ::testing::PrintToString(arguments) << ": " << error.what();
        }
    }
}

TEST(Options, HelpNamesEveryOptionAndItsDefault)
{
    const std::string help = platform::help_text(platform::headless_only());
    for (const char* option : {"--help", "--version", "--headless", "--input FILE", "--frames N", "--dump DIR",
                               "--dump-frames LIST", "--digests FILE", "--sdmc DIR", "--sdmc-card", "--seed N"}) {
        // The two spaces in front tie the match to an entry set off by them, so an option merely
        // mentioned after a single space does not count.
        EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
    }
    for (const char* detail : {"(default: all)", "tesseravoltix/sdmc", "CRIGHT", "[N*] TOKEN", "seed N"}) {
        // These may stand anywhere in the help, so they are looked for without the leading spaces.
        EXPECT_NE(help.find(detail), std::string::npos) << detail;
    }
}

}  // namespace
