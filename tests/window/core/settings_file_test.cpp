// settings.ini: good and bad lines, the file written and read back, hostile files, and writes that
// fail without losing the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hostile_files.hpp"
#include "scratch_folder.hpp"
#include "window/core/settings_file.hpp"

namespace {

using platform::KeptSettings;
using platform::LayoutKind;
using platform::ScaleMode;

// One text mixes what the parser has to tolerate: both comment signs, an empty line, CRLF and LF
// endings, spaces around names, values and commas, and names and values in capitals. None of it
// may count as a problem.
TEST(SettingsFile, AGoodFileSetsEverySettingItNames)
{
    const auto reading = platform::parse_settings(
        "# kept\r\n"
        "; another comment\n"
        "\n"
        "Layout = side\r\n"
        "  swap=YES  \n"
        "scale = crisp\n"
        "fullscreen = no\n"
        "MAXIMISED = yes\n"
        "position = -1280, 40\n"
        "size = 1440 , 480\n");
    EXPECT_TRUE(reading.problems.empty());
    KeptSettings expected;
    // In order: the kind, whether the screens are swapped, and the scale mode.
    expected.layout = {LayoutKind::side_by_side, true, ScaleMode::crisp_whole};
    expected.maximised = true;
    expected.position = platform::WindowPosition{-1280, 40};
    expected.size = platform::PixelSize{1440, 480};
    EXPECT_EQ(reading.settings, expected);
}

// Each line after the first breaks a different rule. The parser goes on after a mistake, so one
// text can check the messages, their line numbers, the limit on how many are kept, and that no bad
// line changes a setting.
TEST(SettingsFile, BadLinesAreNamedAndLeaveTheirSettingsAtTheDefaults)
{
    const auto reading = platform::parse_settings(
        "layout = bottom\n"      // 1: good
        "swap\n"                 // 2: no '='
        "zoom = 3\n"             // 3: no such setting
        "scale = blurry\n"       // 4: no such mode
        "fullscreen = maybe\n"   // 5: not yes or no
        "layout = side\n"        // 6: again
        "position = 10\n"        // 7: one number
        "position = 40000, 0\n"  // 8: off any desktop
        "size = 0, 480\n"        // 9: no width
        "size = 800, 960, 2\n"   // 10: three numbers
        "size = 0x10, 5\n"       // 11: not decimal
        "= yes\n");              // 12: no name
    // Eleven lines are wrong, 2 to 12. The first five are kept with their messages, and the other
    // six, 7 to 12, are only counted.
    const std::vector<platform::ConfigProblem> expected{
        {2, "expected NAME = VALUE"},
        {3, "unknown setting 'zoom' (the settings: layout swap scale fullscreen maximised position size)"},
        {4, "scale wants crisp, sharp or smooth, not 'blurry'"},
        {5, "fullscreen wants yes or no, not 'maybe'"},
        {6, "layout is already set on line 1"},
    };
    EXPECT_EQ(reading.problems, expected);
    EXPECT_EQ(reading.problems_left_out, 6);
    // The six lines left out above, parsed again under a limit of 10 so that their messages are
    // kept too. Their line numbers now run from 1 to 6, and problems[n] belongs to line n + 1.
    const auto all = platform::parse_settings(
        "position = 10\nposition = 40000, 0\nsize = 0, 480\nsize = 800, 960, 2\nsize = 0x10, 5\n= yes\n", 10);
    ASSERT_EQ(all.problems.size(), 6u);
    EXPECT_EQ(all.problems[0].what, "position wants X, Y (whole numbers from -32767 to 32767), not '10'");
    EXPECT_EQ(all.problems[2].what, "size wants WIDTH, HEIGHT (whole numbers from 1 to 32767), not '0, 480'");
    EXPECT_EQ(all.problems[5].what,
              "unknown setting '' (the settings: layout swap scale fullscreen maximised position size)");
    KeptSettings expected_settings;
    expected_settings.layout.kind = LayoutKind::bottom_only;
    EXPECT_EQ(reading.settings, expected_settings) << "only line 1 applies";
}

TEST(SettingsFile, TheWrittenFileReadsBackAsItsSettings)
{
    KeptSettings placed;
    placed.layout = {LayoutKind::bottom_only, true, ScaleMode::smooth};
    placed.fullscreen = true;
    placed.maximised = true;
    placed.position = platform::WindowPosition{-32767, 32767};
    // Bottom only with the screens swapped shows the top screen, so 400 is the smallest width
    // accepted here. The other numbers sit on the limits of their ranges, where a reader stricter
    // than the writer would refuse them.
    placed.size = platform::PixelSize{400, 32767};  // the top screen alone at 1x is 400 x 240
    KeptSettings sized_only;
    sized_only.size = platform::PixelSize{640, 480};
    // Nothing set, everything set, and a size without a position: a place or size that was not set
    // has to read back as not set, without a problem line.
    for (const KeptSettings& settings : {KeptSettings{}, placed, sized_only}) {
        const std::string text = platform::write_settings(settings);
        const auto reading = platform::parse_settings(text);
        EXPECT_TRUE(reading.problems.empty()) << text;
        EXPECT_EQ(reading.settings, settings) << text;
    }
    // Looks for a comment line after the first line of the text, which parsing then skips.
    EXPECT_NE(platform::write_settings({}).find("\n# "), std::string::npos) << "the file explains itself";
}

TEST(SettingsFile, AMissingFileIsTheDefaultsAndMayBeWritten)
{
    ScratchFolder scratch;
    std::ostringstream messages;
    const auto loaded = platform::load_settings(scratch / "not-yet", messages);
    EXPECT_EQ(loaded.reading.settings, KeptSettings{});
    // A missing file loses nothing when it is written, unlike one that is there but could not be
    // read, for which may_write is false.
    EXPECT_TRUE(loaded.may_write);
    EXPECT_EQ(messages.str(), "");
    EXPECT_FALSE(std::filesystem::exists(scratch / "not-yet")) << "reading makes nothing";
}

TEST(SettingsFile, BadLinesAreReportedWithTheFileAndLine)
{
    ScratchFolder scratch;
    scratch.write("settings.ini", "layout = side\nswap = perhaps\n");
    std::ostringstream messages;
    const auto loaded = platform::load_settings(scratch.path(), messages);
    EXPECT_EQ(loaded.reading.settings.layout.kind, LayoutKind::side_by_side);
    // The terminal message carries the full path, the line number and what was done about it; the
    // notice below has only the name it was given, the line and the reason.
    EXPECT_EQ(messages.str(),
              (scratch / "settings.ini").string() + ":2: swap wants yes or no, not 'perhaps'; line ignored\n");
    EXPECT_EQ(platform::problem_notice("settings.ini", loaded.reading.problems.at(0)),
              "settings.ini line 2: swap wants yes or no, not 'perhaps'");
}

// Anything but a regular file of a sane size is never read (a FIFO would wait for ever), and the
// game never writes over what it could not read.
TEST(SettingsFile, OnlyARegularFileIsReadAndNothingUnreadIsWrittenOver)
{
    // 100 << 10 is 102400 bytes, more than the 65536 named in the expected message.
    for (const auto& c : hostile_files(100 << 10, "65536 bytes")) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, because every case puts its file under the same name.
        ScratchFolder scratch;
        const auto file = scratch / "settings.ini";
        c.make(file);
        std::ostringstream messages;
        const auto loaded = platform::load_settings(scratch.path(), messages);
        EXPECT_EQ(loaded.reading.settings, KeptSettings{});
        // This flag is what keeps a later save from replacing a file whose contents were never
        // seen.
        EXPECT_FALSE(loaded.may_write);
        EXPECT_NE(messages.str().find("cannot read " + file.string() + ": "), std::string::npos) << messages.str();
        EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
        EXPECT_NE(messages.str().find("; playing with the default settings\n"), std::string::npos);
    }
}

TEST(SettingsFile, BinaryJunkIsReportedHarmlesslyAndTheRestStillApplies)
{
    std::string text = "\x1b[2J\xff\xfe = \x01\n";
    for (int line = 2; line <= 2000; ++line) text += std::string("\0\x80garbage", 9) + "\n";
    text += "layout = side\n";
    ScratchFolder scratch;
    scratch.write("settings.ini", text);
    std::ostringstream messages;
    const auto loaded = platform::load_settings(scratch.path(), messages);
    // The good line is number 2001: reaching the limit on reported problems must not stop the
    // parsing.
    EXPECT_EQ(loaded.reading.settings.layout.kind, LayoutKind::side_by_side);
    EXPECT_EQ(loaded.reading.problems.size(), platform::max_reported_problems);
    EXPECT_EQ(loaded.reading.problems_left_out, 2000 - static_cast<int>(platform::max_reported_problems));
    EXPECT_EQ(messages.str().find('\x1b'), std::string::npos) << "no escape reaches the terminal";
    // 2000 bad lines less the 5 reported. The number is written out, so it has to follow any
    // change of max_reported_problems.
    EXPECT_NE(messages.str().find("1995 more lines with mistakes, ignored"), std::string::npos);
}

TEST(SettingsFile, SavingReplacesTheFileWholeAndLeavesNoPartFile)
{
    ScratchFolder scratch;
    scratch.write("settings.ini", "layout = bottom\n");
    KeptSettings settings;
    settings.layout.swapped = true;
    // An empty optional means the save worked; otherwise it holds the reason. Two missing folder
    // levels are made in one call.
    EXPECT_EQ(platform::save_settings(scratch / "made" / "deeper", settings), std::nullopt) << "folders are made";
    EXPECT_EQ(platform::save_settings(scratch.path(), settings), std::nullopt);
    EXPECT_EQ(scratch.read("settings.ini"), platform::write_settings(settings));
    // The iterator does not go into subfolders, so this looks beside the replaced file and not in
    // made/deeper.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    }
}

TEST(SettingsFile, AFailedSaveIsAReasonAndTheOldFileStays)
{
    ScratchFolder scratch;
    // A folder that is not empty stands under the file's own name: a file cannot be renamed over
    // it, and a plain remove would fail as well.
    std::filesystem::create_directories(scratch / "config" / "settings.ini" / "inside");
    const auto folder_at_name = platform::save_settings(scratch / "config", {});
    ASSERT_TRUE(folder_at_name);
    EXPECT_NE(folder_at_name->find("cannot write " + (scratch / "config" / "settings.ini").string()), std::string::npos)
        << *folder_at_name;
    // The failed save must not have cleared the way by deleting what was there.
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "config" / "settings.ini" / "inside"));

    // A regular file is used as a parent folder, so the save already fails at making the folder,
    // with a different reason from the one above.
    scratch.write("file", "");
    const auto no_folder = platform::save_settings(scratch / "file" / "config", {});
    ASSERT_TRUE(no_folder);
    EXPECT_NE(no_folder->find("cannot make the config folder"), std::string::npos) << *no_folder;
}

}  // namespace

namespace {

using namespace std::string_literals;

// What editors and hands leave in a settings.ini: a byte-order mark, CRLF, names and values in
// any case, a NUL, and sizes too small for the layout to be seen whole.
TEST(SettingsFile, ReadAsTheTextAnEditorWrites)
{
    struct Case {
        const char* name;
        // A std::string and not a plain pointer, because one text holds a NUL; its literal has the
        // s suffix, which keeps the characters after it.
        std::string text;
        std::vector<platform::ConfigProblem> problems;
        std::function<void(KeptSettings&)> expected;  // from the defaults
    };
    // clang-format off
    const Case cases[] = {
        {"ByteOrderMark", "\xEF\xBB\xBFlayout = side\r\nswap = yes\r\n", {},
         [](KeptSettings& s) { s.layout.kind = LayoutKind::side_by_side; s.layout.swapped = true; }},
        {"ValuesInAnyCase", "LAYOUT = SIDE\nscale = Crisp\nFullScreen = YES\n", {},
         [](KeptSettings& s) {
             s.layout.kind = LayoutKind::side_by_side;
             s.layout.scale = ScaleMode::crisp_whole;
             s.fullscreen = true;
         }},
        {"NulInALine", "layout = bottom\nswap = yes\0no\n"s, {{2, "a NUL character in the line"}},
         [](KeptSettings& s) { s.layout.kind = LayoutKind::bottom_only; }},
        {"SizeBelowOneX", "size = 1, 1\n",
         {{1, "size wants at least 400, 480 (the stacked layout at 1x), not '1, 1'"}}, [](KeptSettings&) {}},
        {"SizeBelowTheLayoutGivenAfterIt", "size = 719, 240\nlayout = side\n",
         {{1, "size wants at least 720, 240 (the side layout at 1x), not '719, 240'"}},
         [](KeptSettings& s) { s.layout.kind = LayoutKind::side_by_side; }},
        {"SizeAtOneX", "layout = bottom\nsize = 320, 240\n", {},
         [](KeptSettings& s) { s.layout.kind = LayoutKind::bottom_only; s.size = platform::PixelSize{320, 240}; }},
        {"ByteOrderMarkOnlyFirst", "swap = yes\n\xEF\xBB\xBFswap = no\n",
         {{2, "unknown setting '\\xef\\xbb\\xbfswap' (the settings: layout swap scale fullscreen maximised "
               "position size)"}},
         [](KeptSettings& s) { s.layout.swapped = true; }},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = platform::parse_settings(c.text);
        EXPECT_EQ(reading.problems, c.problems);
        KeptSettings expected;
        c.expected(expected);
        // A refused line leaves no trace: swap stays off although yes stands before the NUL, and a
        // size that is too small is left unset instead of being raised to the minimum.
        EXPECT_EQ(reading.settings, expected);
    }
}

// A settings.ini that is a link (a dotfile manager's) stays one: the new settings go to the file it
// leads to, written beside it and renamed over it.
TEST(SettingsFile, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "dotfiles");
    std::filesystem::create_directories(scratch / "config");
    scratch.write("dotfiles/settings.ini", "layout = side\n");
    // The target is relative to the folder of the link, config, and not to the working directory,
    // so the save has to resolve it from there.
    std::filesystem::create_symlink("../dotfiles/settings.ini", scratch / "config" / "settings.ini");
    KeptSettings fullscreen;
    fullscreen.fullscreen = true;

    ASSERT_EQ(platform::save_settings(scratch / "config", fullscreen), std::nullopt);
    // Renaming the new file over the link's own name would have put a regular file in its place
    // and left the one in dotfiles as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "config" / "settings.ini"));
    EXPECT_EQ(scratch.read("dotfiles/settings.ini"), platform::write_settings(fullscreen));
    // Every name is collected, so a leftover shows up whatever it is called.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(scratch / "dotfiles")) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"settings.ini"}) << "no part file is left beside the target";

    // This link leads to itself. Once settings.ini points to it, following the links never reaches
    // a file, and the save has to give up with a reason.
    std::filesystem::create_symlink("loop", scratch / "config" / "loop");
    // Removing a link takes away the link only, not the file it leads to.
    std::filesystem::remove(scratch / "config" / "settings.ini");
    std::filesystem::create_symlink("loop", scratch / "config" / "settings.ini");
    const auto loop = platform::save_settings(scratch / "config", fullscreen);
    ASSERT_TRUE(loop);
    EXPECT_NE(loop->find("cannot write"), std::string::npos) << *loop;
    // is_symlink looks at the link itself without following it, so it can answer even for a loop.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "config" / "settings.ini")) << "a link loop is left alone";
}

}  // namespace
