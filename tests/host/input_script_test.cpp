// Input scripts: what good lines mean, how bad lines are named, and writing scripts back.
#include <gtest/gtest.h>

#include <unistd.h>

#include "3ds.h"
#include "host/input_script.hpp"
#include "scratch_folder.hpp"

namespace {

using platform::InputSample;
using platform::parse_input_script;

InputSample keys(u32 held) { return {held, 0, 0}; }
// Sets KEY_TOUCH along with the position, as a parsed x,y does; other adds the keys held during
// the touch.
InputSample touch(u16 x, u16 y, u32 other = 0) { return {other | KEY_TOUCH, x, y}; }
std::vector<InputSample> repeated(InputSample frame, size_t count) { return std::vector<InputSample>(count, frame); }

TEST(InputScript, GoodLines)
{
    struct Case {
        const char* text;
        std::vector<InputSample> frames;
        // The default lets the cases without a seed line leave this out, and they then also check
        // that no seed is reported.
        std::optional<std::uint64_t> seed = std::nullopt;
    };
    // A blank line is one frame with nothing held, while a line with only a comment is no frame at
    // all. The last line counts with or without its newline, a comment may start right after a key
    // (A#B holds only A), and the last seed is the largest 64-bit number.
    const Case cases[] = {
        {"", {}},
        {"\n", {keys(0)}},
        {"   \t\n", {keys(0)}},
        {"A", {keys(KEY_A)}},
        {"A\nB\n", {keys(KEY_A), keys(KEY_B)}},
        {"a Start sElEcT\n", {keys(KEY_A | KEY_START | KEY_SELECT)}},
        {"X Y L R\n", {keys(KEY_X | KEY_Y | KEY_L | KEY_R)}},
        {"up down left right\n", {keys(KEY_DUP | KEY_DDOWN | KEY_DLEFT | KEY_DRIGHT)}},
        {"CUP CDOWN CLEFT CRIGHT\n", {keys(KEY_CPAD_UP | KEY_CPAD_DOWN | KEY_CPAD_LEFT | KEY_CPAD_RIGHT)}},
        {"3* RIGHT\nA\n", {keys(KEY_DRIGHT), keys(KEY_DRIGHT), keys(KEY_DRIGHT), keys(KEY_A)}},
        {"2*\n", {keys(0), keys(0)}},
        {"1* B\n", {keys(KEY_B)}},
        {"10,20\n", {touch(10, 20)}},
        {"A 319,239\n", {touch(319, 239, KEY_A)}},
        {"2* 0,0\n", {touch(0, 0), touch(0, 0)}},
        {"# only a comment\nA\n", {keys(KEY_A)}},
        {"  # indented comment\n", {}},
        {"A # held while the menu opens\n", {keys(KEY_A)}},
        {"A#B\n", {keys(KEY_A)}},
        {"A\r\n\r\n", {keys(KEY_A), keys(0)}},
        {"seed 42\nA\n", {keys(KEY_A)}, 42},
        {"# replay\nSEED 18446744073709551615\n\n", {keys(0)}, 18446744073709551615ull},
    };
    for (const auto& c : cases) {
        const auto script = parse_input_script(c.text, "t.txt");
        EXPECT_EQ(script.frames, c.frames) << '"' << c.text << '"';
        EXPECT_EQ(script.seed, c.seed) << '"' << c.text << '"';
    }
}

TEST(InputScript, LongestRepeatIsAccepted)
{
    // The largest count the parser takes; 1000001 is among the bad lines below.
    const auto script = parse_input_script("1000000* L\n", "t.txt");
    EXPECT_EQ(script.frames.size(), platform::max_repeat);
}

TEST(InputScript, BadLinesAreNamedByFileAndLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The repeat count must be the first word and stand apart from the keys, so '3*A' and a later
    // '2*' are read as key names. A blank line is already a frame, which makes a seed after it too
    // late. The seed 18446744073709551616 is one more than 64 bits can hold.
    const Case cases[] = {
        {"A\nQ\n", "t.txt:2: unknown key 'Q'"},
        {"# comment\n\nHOME\n", "t.txt:3: unknown key 'HOME'"},
        {"3*A\n", "t.txt:1: unknown key '3*A'"},
        {"A 2* B\n", "t.txt:1: unknown key '2*'"},
        {"0* A\n", "t.txt:1: the repeat count '0*'"},
        {"1000001* A\n", "t.txt:1: the repeat count '1000001*'"},
        {"x* A\n", "t.txt:1: the repeat count 'x*'"},
        {"-2* A\n", "t.txt:1: the repeat count '-2*'"},
        {"* A\n", "t.txt:1: the repeat count '*'"},
        {"320,0\n", "t.txt:1: the touch 320,0 is outside the bottom screen"},
        {"0,240\n", "t.txt:1: the touch 0,240 is outside the bottom screen"},
        {"-1,5\n", "t.txt:1: the touch '-1,5' is not x,y"},
        {"1,2,3\n", "t.txt:1: the touch '1,2,3' is not x,y"},
        {"7,\n", "t.txt:1: the touch '7,' is not x,y"},
        {"1,1 A 2,2\n", "t.txt:1: two touches on one line"},
        {"A\nseed 5\n", "t.txt:2: the seed line must come before the first frame"},
        {"\nseed 5\n", "t.txt:2: the seed line must come before the first frame"},
        {"seed 1\nseed 2\n", "t.txt:2: a second seed line"},
        {"seed\n", "t.txt:1: write the seed as `seed N`"},
        {"seed 1 2\n", "t.txt:1: write the seed as `seed N`"},
        {"seed -3\n", "t.txt:1: the seed '-3' is not a whole number"},
        {"seed 18446744073709551616\n", "t.txt:1: the seed '18446744073709551616' is not a whole number"},
        {"2* seed 1\n", "t.txt:1: unknown key 'seed'"},
    };
    for (const auto& [text, error] : cases) {
        // The call must throw; if it returns, ADD_FAILURE records the case and the loop goes on
        // with the next.
        try {
            parse_input_script(text, "t.txt");
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const platform::ScriptError& thrown) {
            // rfind with position 0 can match only at the start, so this tests for a prefix: file,
            // line and cause are fixed, while the message may go on after them.
            EXPECT_EQ(std::string(thrown.what()).rfind(error, 0), 0u) << thrown.what();
        }
    }
}

TEST(InputScript, TooManyFramesInAllIsABadLine)
{
    // Each of the ten lines is within the repeat limit on its own, so only the total of 10,000,001
    // frames can be what is refused.
    std::string text;
    for (int line = 0; line < 10; ++line) text += "1000000* A\n";
    text += "B\n";
    EXPECT_THROW(parse_input_script(text, "t.txt"), platform::ScriptError);
}

TEST(InputScript, WrittenScriptsReadBackTheSame)
{
    platform::InputScript script;
    script.seed = 1234567;
    // The circle pad's right and the direction pad's right are separate bits and must be written
    // under separate names, alone and together.
    script.frames = {keys(KEY_A), keys(KEY_CPAD_RIGHT), keys(KEY_DRIGHT | KEY_CPAD_RIGHT)};
    const auto append = [&](const std::vector<InputSample>& more) {
        script.frames.insert(script.frames.end(), more.begin(), more.end());
    };
    append(repeated(keys(0), 5));
    append(repeated(touch(160, 120), 3));
    // 0xFFF sets the twelve lowest key bits at once, so together with the circle pad's keys a line
    // with many names is written and read back.
    append({touch(161, 120), touch(0, 239, KEY_L | KEY_R), keys(0xFFFu | KEY_CPAD_UP | KEY_CPAD_DOWN)});
    append(repeated(keys(KEY_START), 2));
    // The script ends in a frame with nothing held, which is only a bare newline in the text and
    // would be lost if trailing blank lines were dropped.
    append({keys(0)});

    const std::string text = platform::write_input_script(script);
    EXPECT_EQ(parse_input_script(text, "written"), script) << text;

    const auto lines = std::count(text.begin(), text.end(), '\n');
    // In order: the seed, three single key frames, the 5 empty frames, the 3 equal touches, three
    // single frames, the 2 START frames and the last empty one, 11 lines in all.
    EXPECT_EQ(lines, 1 + 3 + 1 + 1 + 3 + 1 + 1) << "runs of equal frames share a line:\n" << text;
}

TEST(InputScript, WritesRunsAsRepeatCounts)
{
    platform::InputScript script;
    script.frames = repeated(keys(KEY_DUP), 30);
    script.frames.push_back(touch(5, 6, KEY_A));
    script.frames.push_back(keys(0));
    // No seed is set, so no seed line is written. The single frames carry no "1*", and the empty
    // last frame is the second of the two newlines.
    EXPECT_EQ(platform::write_input_script(script), "30* UP\nA 5,6\n\n");
}

TEST(InputScript, ReadingNamesTheFile)
{
    ScratchFolder folder;
    folder.write("play.txt", "A\n\nNOPE\n");
    try {
        platform::read_input_script(folder.path() / "play.txt");
        ADD_FAILURE() << "accepted a bad key";
    } catch (const platform::ScriptError& error) {
        EXPECT_EQ(std::string(error.what()),
                  (folder.path() / "play.txt").string() +
                      ":3: unknown key 'NOPE' "
                      "(keys: A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN CLEFT CRIGHT, or x,y)");
    }
    EXPECT_THROW(platform::read_input_script(folder.path() / "absent.txt"), platform::ScriptError);
    // A folder can be named but not read as a script, and gives the same kind of error as an
    // absent file.
    EXPECT_THROW(platform::read_input_script(folder.path()), platform::ScriptError);
}

// "-" and /dev/stdin read standard input, whatever it is (here a pipe, which a file name would
// never be read from).
TEST(InputScript, StandardInputIsReadByName)
{
    for (const char* name : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(name);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string text = "seed 5\nA\n2* B\n";
        // The whole text is written before anyone reads it, which works because it is far smaller
        // than a pipe's buffer; a long text would block here.
        ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        // The reader sees the end of the input only once every write end is closed; with this one
        // open it would wait for ever.
        close(fds[1]);
        // The duplicate keeps the test program's own standard input so that it can be put back
        // after the read.
        const int saved_stdin = dup(STDIN_FILENO);
        dup2(fds[0], STDIN_FILENO);
        // Descriptor 0 now refers to the pipe as well, so this one is no longer needed.
        close(fds[0]);
        const auto script = platform::read_input_script(name);
        // Put back before the checks, so that the second name and later tests start from the
        // original standard input.
        dup2(saved_stdin, STDIN_FILENO);
        close(saved_stdin);
        EXPECT_EQ(script.seed, 5u);
        const std::vector<platform::InputSample> frames{{KEY_A, 0, 0}, {KEY_B, 0, 0}, {KEY_B, 0, 0}};
        EXPECT_EQ(script.frames, frames);
    }
}

}  // namespace
