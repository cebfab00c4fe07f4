// keys.ini: a good file, bad lines (each named, ignored, its button left at the defaults), SDL's
// key names, and the file written on the first run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "hostile_files.hpp"
#include "scratch_folder.hpp"
#include "system/quoted_text.hpp"
#include "window/key_config.hpp"

namespace {

using platform::KeyConfig;
using platform::KeyConfigProblem;

// Entries of handheld_buttons().
constexpr int a = 0, b = 1, start = 6, select = 7, up = 8, circle_left = 14;

// One text mixes what a hand-edited file may hold: both comment signs, a blank line, LF and CRLF
// endings, spaces around names and button names in any case.
TEST(KeyConfig, AGoodFileSetsEveryButtonItNames)
{
    // In the SELECT line just the first '=' divides button from keys; the last one is the name of
    // a key, read as SDLK_EQUALS.
    const auto reading = platform::parse_key_config(
        "# my keys\r\n"
        "; another comment\n"
        "\n"
        "A = A, Keypad 6\n"
        "  b=Left Shift  \n"
        "START = Space\r\n"
        "up = W, Up\n"
        "CLEFT =\n"
        "SELECT = Comma, Keypad Comma, =\n");
    EXPECT_TRUE(reading.problems.empty());
    // Starting from the defaults also checks that the buttons the text leaves out are untouched.
    KeyConfig expected = platform::default_key_config();
    expected.keys[a] = {SDLK_a, SDLK_KP_6};
    expected.keys[b] = {SDLK_LSHIFT};
    expected.keys[start] = {SDLK_SPACE};
    expected.pointer[platform::pointer_stylus] = {};  // its default Space went to START
    expected.keys[up] = {SDLK_w, SDLK_UP};
    // Nothing after '=' is no mistake: it leaves the button without keys. An empty name between
    // commas is one, as "UP = W,, S" in the next test shows.
    expected.keys[circle_left] = {};
    expected.keys[select] = {SDLK_COMMA, SDLK_KP_COMMA, SDLK_EQUALS};
    EXPECT_EQ(reading.config, expected);
}

TEST(KeyConfig, BadLinesAreNamedAndLeaveTheirButtonsAtTheDefaults)
{
    // The 100 after the text leaves room for all eight problems. Without it the list stops at
    // max_reported_problems, which the 995 of 1000 lines left out in a later test put at five.
    const auto reading = platform::parse_key_config(
        "A = Keypad 6\n"          // 1: good
        "B Left Shift\n"          // 2: no '='
        "Z = Space\n"             // 3: no such button
        "START = Space, Bogus\n"  // 4: one unknown key spoils the line
        "SELECT = F12\n"          // 5: the window's key
        "A = Space\n"             // 6: A again
        "UP = W,, S\n"            // 7: an empty name
        "= Q\n"                   // 8: no button
        "[keys]\n",               // 9: not a button line
        100);
    // Problems come in the order of the lines, counted from 1, and a bad line gives one problem.
    // For a button set twice the first line stands and the message points back to it.
    const std::vector<KeyConfigProblem> expected{
        {2, "expected BUTTON = KEY, KEY ..."},
        {3,
         "unknown button 'Z' (the buttons: A B X Y L R START SELECT UP DOWN LEFT RIGHT CUP CDOWN CLEFT CRIGHT; "
         "the pointer: POINTER_UP POINTER_DOWN POINTER_LEFT POINTER_RIGHT STYLUS)"},
        {4, "unknown key 'Bogus'"},
        {5, "F12 is the window's key for screenshot"},
        {6, "A is already set on line 1"},
        {7, "an empty key name (the ',' key is written Comma)"},
        {8, "no button before '='"},
        {9, "expected BUTTON = KEY, KEY ..."},
    };
    EXPECT_EQ(reading.problems, expected);
    KeyConfig config = platform::default_key_config();
    config.keys[a] = {SDLK_KP_6};
    EXPECT_EQ(reading.config, config) << "only line 1 changes anything";
}

TEST(KeyConfig, ThePointersKeysAreSetLikeButtonsAndTheirDefaultsYieldToButtons)
{
    // Return is also a default key of START, which stays as it was in the expected config. Giving
    // way works in one direction: a button's key takes a pointer default away, but a pointer's key
    // leaves the button defaults alone.
    auto reading = platform::parse_key_config("pointer_up = W, Up\nSTYLUS = Return\nPOINTER_LEFT =\nA = H\n");
    EXPECT_TRUE(reading.problems.empty());
    KeyConfig expected = platform::default_key_config();
    expected.keys[a] = {SDLK_h};
    expected.pointer[platform::pointer_up] = {SDLK_w, SDLK_UP};
    expected.pointer[platform::pointer_stylus] = {SDLK_RETURN};
    expected.pointer[platform::pointer_left] = {};
    expected.pointer[platform::pointer_right] = {};  // its default H went to A
    EXPECT_EQ(reading.config, expected);

    // Here the file itself puts Space on both A and the stylus, so neither gives way. The second
    // STYLUS line is refused like a repeated button, and X is not added.
    reading = platform::parse_key_config("A = Space\nSTYLUS = Space\nSTYLUS = X\n");
    // The parentheses around the vector are needed: the macro would otherwise take the comma
    // inside the braces as the end of its first argument.
    EXPECT_EQ(reading.problems, (std::vector<KeyConfigProblem>{{3, "STYLUS is already set on line 2"}}));
    EXPECT_EQ(reading.config.pointer[platform::pointer_stylus], std::vector<SDL_Keycode>{SDLK_SPACE})
        << "a key the file names twice does both";
}

// Each pair is checked in both directions, since the names written to keys.ini must be read back
// as the same keys. The comma key goes by the word Comma because ',' separates the keys of a line.
TEST(KeyConfig, KeyNamesAreSdlsAndReadBack)
{
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {SDLK_a, "A"}, {SDLK_LSHIFT, "Left Shift"}, {SDLK_KP_4, "Keypad 4"}, {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Keypad Enter"}, {SDLK_SPACE, "Space"}, {SDLK_COMMA, "Comma"},
        {SDLK_KP_COMMA, "Keypad Comma"}, {SDLK_HASH, "#"}, {SDLK_UP, "Up"},
    };
    // clang-format on
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(platform::key_name(key), name);
        EXPECT_EQ(platform::key_from_name(name), key) << name;
    }
    EXPECT_EQ(platform::key_from_name("left shift"), SDLK_LSHIFT) << "names in any case";
    // Case is forgiven but spacing is not: without its space the name is unknown.
    EXPECT_EQ(platform::key_from_name("Leftshift"), SDLK_UNKNOWN);
}

TEST(KeyConfig, TheWrittenFileReadsBackAsItsConfig)
{
    KeyConfig config = platform::default_key_config();
    config.keys[a] = {SDLK_COMMA, SDLK_KP_6};
    // A button without keys must still get its line, since a button missing from the file would
    // read back with its defaults.
    config.keys[up] = {};
    // Comma is on A as well. The written text names it for both, so neither loses it on the way
    // back.
    config.pointer[platform::pointer_down] = {SDLK_KP_5, SDLK_COMMA};
    const std::string text = platform::write_key_config(config);
    const auto reading = platform::parse_key_config(text);
    EXPECT_TRUE(reading.problems.empty()) << text;
    EXPECT_EQ(reading.config, config) << text;
    // START was not changed above, so this pins the exact form of a line, with the keys in the
    // order of the list and a comma and a space between them.
    EXPECT_NE(text.find("START = Return, Keypad Enter\n"), std::string::npos) << text;
}

TEST(KeyConfig, TheFirstRunWritesTheDefaultsAndLaterRunsReportBadLines)
{
    ScratchFolder scratch;
    // Neither of the two folders exists yet, so the first run has to make them before it can write
    // the file.
    const auto folder = scratch.path() / "config" / "tesseravoltix";
    std::ostringstream messages;
    EXPECT_EQ(platform::load_key_config(folder, messages), platform::default_key_config());
    // A missing file is the normal first run and says nothing; the stream must still be empty for
    // the exact comparison at the end of the test.
    EXPECT_EQ(messages.str(), "");
    const auto file = folder / "keys.ini";
    // A fatal check, because the lines below read this file.
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(platform::parse_key_config(scratch.read("config/tesseravoltix/keys.ini")).config,
              platform::default_key_config());

    // Takes the place of the file just written, with one good line and one bad.
    scratch.write("config/tesseravoltix/keys.ini", "A = Space\nB = Nothing\n");
    const KeyConfig config = platform::load_key_config(folder, messages);
    EXPECT_EQ(config.keys[a], std::vector<SDL_Keycode>{SDLK_SPACE});
    EXPECT_EQ(config.keys[b], std::vector<SDL_Keycode>{SDLK_b});
    // The path and line number come first, then the parser's text, then what was done about it. B
    // keeps its default key and the good line above it still counts.
    EXPECT_EQ(messages.str(), file.string() + ":2: unknown key 'Nothing'; line ignored\n");
}

// The same text is first parsed, to check the list of problems, and then loaded from a file, to
// check what the player is told.
TEST(KeyConfig, ABadFileSaysAHandfulOfProblemsQuotedShortAndHarmless)
{
    std::string text = "A = \x1b[2J" + std::string(200, 'x') + "\n";  // an escape sequence, a long name
    for (int line = 2; line <= 1000; ++line) text += "nonsense\n";
    const auto reading = platform::parse_key_config(text);
    ASSERT_EQ(reading.problems.size(), platform::max_reported_problems);
    EXPECT_EQ(reading.problems_left_out, 1000 - static_cast<int>(platform::max_reported_problems));
    // The name is cut after 80 of its own characters: the escape byte, the three of "[2J" and 76
    // of the 200 x's. The escape byte is then shown as the four characters \x1b, so the quoted
    // text is longer than 80.
    EXPECT_EQ(reading.problems[0].what, "unknown key '\\x1b[2J" + std::string(76, 'x') + "...'");
    EXPECT_EQ(reading.problems[1].line, 2);

    ScratchFolder scratch;
    scratch.write("keys.ini", text);
    std::ostringstream messages;
    platform::load_key_config(scratch.path(), messages);
    const std::string said = messages.str();
    // Five problems with a line each and one line for the other 995 make six.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;
    EXPECT_NE(said.find("keys.ini: 995 more lines with mistakes, ignored\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
}

// Anything but a regular file of a sane size is never read (a FIFO would wait for ever), and
// nothing is written through or over it.
TEST(KeyConfig, OnlyARegularFileIsReadAndNothingIsWrittenThroughALink)
{
    // 2 << 20 is 2 MiB, twice the limit given as the second argument.
    for (const auto& c : hostile_files(2 << 20, "1 MiB")) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so nothing an earlier case left at keys.ini or target can be
        // met by the next.
        ScratchFolder scratch;
        const auto file = scratch.path() / "keys.ini";
        c.make(file);
        std::ostringstream messages;
        EXPECT_EQ(platform::load_key_config(scratch.path(), messages), platform::default_key_config());
        EXPECT_EQ(messages.str(),
                  "cannot read " + file.string() + ": " + c.message + "; playing with the default keys\n");
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / "target")) << "the link's target was made";
    }
}

// key_from_name answers from a table made once; it must be SDL's answer for any name.
TEST(KeyConfig, KeyFromNameIsSdlsAnswerForEveryName)
{
    // Besides plain names the list has UTF-8 characters, whole, cut short and followed by a
    // letter, and a stray continuation byte. "\x80" and "ab" are separate literals because the hex
    // escape would swallow the letters. The last name is given its length, 8, to keep the NUL and
    // the x after it.
    std::vector<std::string> names{"",
                                   "a",
                                   "Z",
                                   "\xc3\xa4",
                                   "\xe2\x82\xac",
                                   "\xc3",
                                   "\xc3\xa4x",
                                   "\x80"
                                   "ab",
                                   "no such key",
                                   "Keypad",
                                   "F13 ",
                                   "left shift",
                                   "LEFT SHIFT",
                                   std::string("Return\0x", 8)};
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        names.push_back(name);
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    for (const auto& name : names) {
        // These spellings are the file's own way around its ',' separator, so SDL's answer is not
        // the measure for them.
        if (name == "Comma" || name == "COMMA" || name == "Keypad Comma" || name == "KEYPAD COMMA") continue;
        // c_str() ends at a NUL for SDL, so "Return\0x" must get the same answer as "Return".
        EXPECT_EQ(platform::key_from_name(name), SDL_GetKeyFromName(name.c_str()))
            << "'" << platform::quoted_text(name) << "'";
    }
}

}  // namespace

namespace {

using namespace std::string_literals;

// keys.ini as an editor writes it: a byte-order mark and CRLF read as plain lines; a NUL in a
// line is reported, never cut short to what comes before it.
TEST(KeyConfig, ReadAsTheTextAnEditorWrites)
{
    // Unless the mark is skipped, the first line would name an unknown button. It is a literal of
    // its own because the A after it would be read as one more hex digit.
    const auto marked = platform::parse_key_config(
        "\xEF\xBB\xBF"
        "A = B\r\nb = A\r\n");
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(marked.problems.empty()) << marked.problems.front().what;
    KeyConfig swapped = platform::default_key_config();
    swapped.keys[a] = {SDLK_b};
    swapped.keys[b] = {SDLK_a};
    EXPECT_EQ(marked.config, swapped);

    // The s suffix makes a string of the full length; a plain literal would end at the first NUL
    // and the test would see "A = A" alone.
    const auto nul = platform::parse_key_config("A = A\0B\nB = X, Y\0\n"s);
    const std::vector<KeyConfigProblem> expected{{1, "a NUL character in the line"},
                                                 {2, "a NUL character in the line"}};
    EXPECT_EQ(nul.problems, expected);
    EXPECT_EQ(nul.config, platform::default_key_config()) << "both buttons keep their keys";
}

}  // namespace
