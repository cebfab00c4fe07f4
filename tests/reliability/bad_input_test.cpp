// The real program given bad command lines, scripts, folders and progress files, in one table:
// usage errors end with status 2 and a message before any frame; the rest play on as the game
// says (short files set what they hold, long ones are cut by the next save, a folder is left
// alone). No case loses the progress already on the card.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "game_harness.hpp"
#include "scratch_folder.hpp"
#include "solving_script.hpp"
#include "virtual_display.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;

constexpr const char* save_name = "TESSERAVOLTIX_2DS.sav";
constexpr int solved_flag_of_picture_0 = 1;

// Where a case runs: a card with progress on it, scripts beside it, a data home of its own.
struct Place {
    ScratchFolder root;
    fs::path card = root / "card";
    fs::path save_file = card / save_name;
    fs::path solve_script = root / "solve.txt";
    mutable std::unique_ptr<testing_support::ChildProcess> other_game;  // a game already playing on the card

    void write(const fs::path& file, const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
};

// Progress whose flag bytes are not all 0 and 1: picture 0 unlocked by a 2, picture 1 locked,
// pictures 3 and 7 solved (bytes 0x80 and 0xFF), 30 unlocked; bytes past 162 are 0xAB.
Bytes odd_progress(std::size_t size)
{
    Bytes bytes(size, 0xAB);
    for (std::size_t at = 0; at < size && at < 162; ++at) bytes[at] = 0;
    const std::pair<std::size_t, std::uint8_t> set[] = {{0, 2}, {4, 1}, {6, 0x7F}, {7, 0x80}, {15, 0xFF}, {60, 1}};
    for (const auto& [at, value] : set)
        if (at < size) bytes[at] = value;
    return bytes;
}

// What the save after solving picture 0 holds: each flag the file had, read as set when not 0,
// the defaults for the flags it did not have, and picture 0 solved.
Bytes saved_after_solving(const Bytes& file)
{
    Bytes saved = testing_support::first_run_save_bytes();
    for (std::size_t at = 0; at < file.size() && at < 162; ++at) saved[at] = file[at] != 0;
    saved[solved_flag_of_picture_0] = 1;
    return saved;
}

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;  // {card}, {root} and {solve} stand for the place's paths
    std::function<void(const Place&)> prepare;
    int status;
    std::string message;  // a part of standard error
    // The progress file after the run, from the one before it; unset: unchanged.
    std::function<Bytes(const Bytes&)> progress_after;
    // Further checks of the place after the run, if any.
    std::function<void(const Place&)> check_after = {};
    // The run is a window (on a virtual display; skipped without Xvfb), its environment has these
    // ({root} and the like stand for paths), and xdotool types these keys into it once it shows.
    bool window = false;
    std::vector<std::string> environment{};
    std::vector<std::string> keys_typed{};
};

const std::vector<std::string> solve_on_card{"--headless", "--input", "{solve}", "--sdmc", "{card}"};

void with_progress(const Place& place, std::size_t size)
{
    testing_support::write_bytes(place.save_file, odd_progress(size));
}

// A FIFO at that name under the place's root: reading it would wait for a writer for ever.
std::function<void(const Place&)> fifo_at(const std::string& name)
{
    return [name](const Place& place) {
        fs::remove(place.root / name);
        ASSERT_EQ(mkfifo((place.root / name).c_str(), 0644), 0);
    };
}

// A config folder with a keys.ini of defaults, then what the case puts there.
std::function<void(const Place&)> with_config(std::function<void(const Place&)> then)
{
    return [then](const Place& place) {
        fs::create_directories(place.root / "config");
        place.write(place.root / "config" / "keys.ini", "# the default keys\n");
        then(place);
    };
}

// A game playing on the card until the case ends, its pid in the lock file once it holds it.
void another_game_on_the_card(const Place& place)
{
    place.other_game = std::make_unique<testing_support::ChildProcess>(std::vector<std::string>{
        TESSERAVOLTIX_PROGRAM, "--headless", "--no-draw", "--frames", "1000000000", "--sdmc", place.card.string()});
    const auto lock_file = place.card / "TESSERAVOLTIX_2DS.lock";
    for (int tries = 0; tries < 1000; ++tries) {
        if (fs::exists(lock_file) && fs::file_size(lock_file) > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the first game never took the card";
}

// The progress file's leftovers and stand-ins: FIFOs, read-only files, links, temporary files.
// A temporary file's name ends in the process id of its run; no process has this one (the
// kernel's ids stay below 2^22), so it is a leftover of a run that was killed.
const std::string dead_run_temp_name = std::string(save_name) + ".tmp-4194305";

void make_link(const fs::path& link, const fs::path& target) { fs::create_symlink(target, link); }

void no_temp_file_in(const fs::path& folder)
{
    EXPECT_TRUE(testing_support::progress_temp_files(folder).empty()) << "a temporary file is left in " << folder;
}

std::vector<BadInput> progress_file_inputs()
{
    const auto card_rule = [](std::vector<std::string> arguments) {
        arguments.push_back("--sdmc-card");
        return arguments;
    };
    const auto outside_file = [](const Place& place) { place.write(place.root / "outside.txt", "not the game's"); };
    const auto from_leftover = [](const Bytes&) { return saved_after_solving(testing_support::earlier_progress()); };
    return {
        // Never opened, never waited on: the game plays on with its progress in memory.
        {"ProgressFileIsAFifo",
         solve_on_card,
         [](const Place& place) {
             fs::remove(place.save_file);
             ASSERT_EQ(mkfifo(place.save_file.c_str(), 0644), 0);
         },
         0,
         "cannot read /TESSERAVOLTIX_2DS.sav",
         {}},
        {"ProgressFileReadOnly",
         solve_on_card,
         [](const Place& place) {
             fs::permissions(place.save_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         0,
         "/TESSERAVOLTIX_2DS.sav cannot be written",
         {}},
        {"TempNamesAreLinks", solve_on_card,
         [=](const Place& place) {
             outside_file(place);
             make_link(place.card / (std::string(save_name) + ".tmp"), place.root / "outside.txt");
             make_link(place.card / dead_run_temp_name, place.root / "outside.txt");
         },
         0, "", saved_after_solving,
         [](const Place& place) {
             EXPECT_EQ(place.root.read("outside.txt"), "not the game's") << "a save wrote through a link";
             EXPECT_TRUE(fs::is_symlink(place.card / (std::string(save_name) + ".tmp"))) << "not a name of ours";
             EXPECT_FALSE(fs::is_symlink(place.card / dead_run_temp_name)) << "a leftover link of ours stays";
         }},
        {"ProgressFileIsALink", solve_on_card,
         [](const Place& place) {
             fs::create_directories(place.root / "synced");
             fs::rename(place.save_file, place.root / "synced" / "progress");
             make_link(place.save_file, place.root / "synced" / "progress");
         },
         0, "", saved_after_solving,
         [](const Place& place) {
             EXPECT_TRUE(fs::is_symlink(place.save_file)) << "the link was replaced";
             no_temp_file_in(place.card);
             no_temp_file_in(place.root / "synced");
         }},
        {"ProgressFileIsALinkOnTheCard", card_rule(solve_on_card),
         [](const Place& place) {
             fs::create_directories(place.root / "synced");
             fs::rename(place.save_file, place.root / "synced" / "progress");
             make_link(place.save_file, "../synced/progress");
         },
         0, "", saved_after_solving,
         [](const Place& place) {
             EXPECT_TRUE(fs::is_symlink(place.save_file)) << "the link was replaced";
             no_temp_file_in(place.root / "synced");
         }},
        // What a kill during a save leaves: a temporary file beside the progress file is removed
        // at start-up; without the progress file (the card's rule removes it first), a whole one is
        // the progress.
        {"TempLeftByAKill", solve_on_card,
         [](const Place& place) {
             testing_support::write_bytes(place.card / dead_run_temp_name, testing_support::earlier_progress());
         },
         0, "", saved_after_solving, [](const Place& place) { no_temp_file_in(place.card); }},
        {"OnlyAWholeTempLeftByAKill", card_rule(solve_on_card),
         [](const Place& place) {
             fs::remove(place.save_file);
             testing_support::write_bytes(place.card / dead_run_temp_name, testing_support::earlier_progress());
         },
         0, "", from_leftover, [](const Place& place) { no_temp_file_in(place.card); }},
        {"OnlyAPartTempLeftByAKill", card_rule(solve_on_card),
         [](const Place& place) {
             fs::remove(place.save_file);
             Bytes part = testing_support::earlier_progress();
             part.resize(100);
             testing_support::write_bytes(place.card / dead_run_temp_name, part);
         },
         0, "", saved_after_solving, [](const Place& place) { no_temp_file_in(place.card); }},
    };
}

std::vector<BadInput> bad_inputs()
{
    const auto script = [](std::string text) {
        return [text](const Place& place) { place.write(place.root / "bad.txt", text); };
    };
    const std::vector<std::string> bad_script{"--headless", "--input", "{root}/bad.txt", "--sdmc", "{card}"};
    const auto progress_file = [](std::size_t size) {
        return [size](const Place& place) { with_progress(place, size); };
    };
    const auto nothing = [](const Place&) {};
    const std::vector<std::string> window_run{"--frames", "3", "--sdmc", "{card}", "--config-dir", "{root}/config"};
    // A home that cannot hold a folder, and the environment that names it alone.
    const auto a_file_at_home = [](const Place& place) { place.write(place.root / "not-a-folder", "a file"); };
    const auto no_data_home = [](const std::string& home) {
        return std::vector<std::string>{"HOME=" + home, "XDG_DATA_HOME="};
    };
    // clang-format off
    return {
        {"UnknownOption", {"--headless", "--frames", "3", "--sdmc", "{card}", "--turbo"}, nothing, 2,
         "unknown option '--turbo'", {}},
        {"StrayArgument", {"--headless", "--frames", "3", "{card}"}, nothing, 2, "unexpected argument", {}},
        {"OptionValueMissing", {"--headless", "--frames", "3", "--sdmc", "{card}", "--input"}, nothing, 2,
         "--input needs a value", {}},
        {"OptionValueEmpty", {"--headless", "--frames", "3", "--sdmc="}, nothing, 2, "--sdmc needs a value", {}},
        {"NumberNotANumber", {"--headless", "--frames", "ten", "--sdmc", "{card}"}, nothing, 2,
         "--frames wants a whole number", {}},
        {"NumberOutOfRange", {"--frames", "0", "--sdmc", "{card}"}, nothing, 2, "--frames wants a whole number from 1", {}},
        {"HeadlessWithoutAnEnd", {"--headless", "--sdmc", "{card}"}, nothing, 2, "--headless needs --input", {}},
        {"ScriptMissing", {"--headless", "--input", "{root}/absent.txt", "--sdmc", "{card}"}, nothing, 2,
         "absent.txt: cannot read the input script", {}},
        {"ScriptIsAFolder", {"--headless", "--input", "{root}", "--sdmc", "{card}"}, nothing, 2, "is a folder", {}},
        {"ScriptUnreadable", {"--headless", "--input", "/proc/self/mem", "--sdmc", "{card}"}, nothing, 2,
         "/proc/self/mem: cannot read the input script", {}},
        {"ScriptEndless", {"--headless", "--input", "/dev/zero", "--sdmc", "{card}"}, nothing, 2,
         "/dev/zero: is a device, not a regular file", {}},
        {"ScriptTooLarge", bad_script,
         [](const Place& place) {
             std::ofstream{place.root / "bad.txt"};
             fs::resize_file(place.root / "bad.txt", 257 << 20);  // sparse: nothing is written
         },
         2, "bad.txt: the input script is larger than 256 MiB", {}},
        {"ScriptIsAFifo", bad_script, fifo_at("bad.txt"), 2, "bad.txt: is a FIFO, not a regular file", {}},
        // Offending text is quoted short, and no escape sequence reaches the terminal.
        {"ScriptEscapeSequence", bad_script, script("\x1b]0;owned\x07\n"), 2, "bad.txt:1: unknown key '\\x1b]0;owned\\x07'", {}},
        {"ScriptTenMegabyteKey", bad_script, script(std::string(10'000'000, 'k')), 2,
         "bad.txt:1: unknown key '" + std::string(80, 'k') + "...' (keys:", {}},
        {"ScriptUnknownKey", bad_script, script("A\n\n2* JUMP\n"), 2, "bad.txt:3: unknown key 'JUMP'", {}},
        {"ScriptTouchOffTheRight", bad_script, script("320,10\n"), 2, "bad.txt:1: the touch 320,10 is outside", {}},
        {"ScriptTouchOffTheBottom", bad_script, script("# taps\n10,240\n"), 2, "bad.txt:2: the touch 10,240 is outside", {}},
        {"ScriptTouchNotANumber", bad_script, script("-1,5\n"), 2, "bad.txt:1: the touch '-1,5' is not x,y", {}},
        {"ScriptTwoTouches", bad_script, script("1,1 2,2\n"), 2, "bad.txt:1: two touches", {}},
        {"ScriptRepeatZero", bad_script, script("0* A\n"), 2, "bad.txt:1: the repeat count '0*'", {}},
        {"ScriptSeedAfterAFrame", bad_script, script("A\nseed 4\n"), 2, "bad.txt:2: the seed line must come before", {}},
        {"SdmcIsAFile", {"--headless", "--frames", "3", "--sdmc", "{card}/" + std::string(save_name)}, nothing, 2,
         "as the SD folder: Not a directory", {}},
        {"SdmcCannotBeMade", {"--headless", "--frames", "3", "--sdmc", "{card}/" + std::string(save_name) + "/sd"},
         nothing, 2, "as the SD folder: Not a directory", {}},
        // A folder no one may write in, root included: the game plays on with its progress in memory.
        {"SdmcUnwritable", {"--headless", "--input", "{solve}", "--sdmc", "/proc/self"}, nothing, 0,
         "cannot write /TESSERAVOLTIX_2DS.sav", {}},
        {"ProgressFileIsAFolder", solve_on_card,
         [](const Place& place) {
             fs::remove(place.save_file);
             fs::create_directories(place.save_file / "inside");
         },
         0, "cannot read /TESSERAVOLTIX_2DS.sav", {}},
        {"ProgressFileEmpty", solve_on_card, progress_file(0), 0, "", saved_after_solving},
        {"ProgressFileOneByte", solve_on_card, progress_file(1), 0, "", saved_after_solving},
        {"ProgressFile161Bytes", solve_on_card, progress_file(161), 0, "", saved_after_solving},
        {"ProgressFile162BytesOfOddFlags", solve_on_card, progress_file(162), 0, "", saved_after_solving},
        {"ProgressFile163Bytes", solve_on_card, progress_file(163), 0, "", saved_after_solving},
        {"ProgressFile100000Bytes", solve_on_card, progress_file(100000), 0, "", saved_after_solving},
        // One game per SD folder: the second says who has it and goes, touching nothing.
        {"TwoGamesOnOneCard", {"--headless", "--frames", "3", "--sdmc", "{card}"}, another_game_on_the_card, 2,
         "the SD folder {card} is in use by another TESSERAVOLTIX (pid ", {}},
        // The window says it in a window of its own too, until a key is pressed.
        {"TwoGamesOnOneCardInTheWindow", {"--sdmc", "{card}", "--config-dir", "{root}/config"}, another_game_on_the_card, 2,
         "the SD folder {card} is in use by another TESSERAVOLTIX (pid ", {}, {}, true, {}, {"Return"}},
        // The window's files: never waited on, never written through; F12 into a folder that
        // cannot be made says so and the game plays on (Escape twice then quits: it asks first).
        {"KeysIniIsAFifo", window_run, with_config(fifo_at("config/keys.ini")), 0,
         "config/keys.ini: is a FIFO, not a regular file; playing with the default keys", {}, {}, true},
        {"PadMappingsAreFifos", window_run,
         with_config([](const Place& place) {
             fifo_at("config/gamecontrollerdb.txt")(place);
             fifo_at("pads.txt")(place);
         }),
         0, "gamecontrollerdb.txt: is a FIFO, not a regular file", {}, {}, true, {"SDL_GAMECONTROLLERCONFIG_FILE={root}/pads.txt"}},
        {"KeysIniLinksToNothing", window_run,
         with_config([](const Place& place) {
             fs::remove(place.root / "config" / "keys.ini");
             fs::create_symlink(place.root / "nowhere" / "keys.ini", place.root / "config" / "keys.ini");
         }),
         0, "config/keys.ini: it is a link to nothing; playing with the default keys", {}, {}, true},
        // No usable default SD folder: the game plays without a card, progress in memory, and says so.
        {"HomeMissing", {"--headless", "--input", "{solve}"}, a_file_at_home, 0,
         "cannot use {root}/not-a-folder/home/.local/share/tesseravoltix/sdmc as the SD folder: Not a directory; "
         "progress is kept in memory until the game ends", {}, {}, false, no_data_home("{root}/not-a-folder/home")},
        {"HomeUnset", {"--headless", "--input", "{solve}"}, nothing, 0,
         "neither XDG_DATA_HOME nor HOME names an absolute folder; progress is kept in memory", {}, {}, false,
         no_data_home("")},
        {"HomeRelative", {"--headless", "--input", "{solve}"}, nothing, 0,
         "neither XDG_DATA_HOME nor HOME names an absolute folder; progress is kept in memory", {}, {}, false,
         no_data_home("home")},
        {"HomeMissingInTheWindow", {"--frames", "3", "--config-dir", "{root}/config"}, with_config(a_file_at_home), 0,
         "as the SD folder: Not a directory; progress is kept in memory", {}, {}, true,
         no_data_home("{root}/not-a-folder/home")},
        {"ScreenshotIntoALinkLoop", {"--sdmc", "{card}", "--config-dir", "{root}/config"},
         with_config([](const Place& place) {
             fs::create_symlink(place.root / "loop-a", place.root / "loop-b");
             fs::create_symlink(place.root / "loop-b", place.root / "loop-a");
         }),
         0, "no screenshot: cannot make the screenshot folder", {}, {}, true, {"XDG_PICTURES_DIR={root}/loop-a/pictures"},
         {"F12", "Escape", "Escape"}},
    };
    // clang-format on
}

std::vector<BadInput> all_inputs()
{
    auto inputs = bad_inputs();
    for (auto& input : progress_file_inputs()) inputs.push_back(std::move(input));
    return inputs;
}

std::string with_place(std::string argument, const Place& place)
{
    const std::pair<std::string, std::string> names[] = {{"{card}", place.card.string()},
                                                         {"{root}", place.root.path().string()},
                                                         {"{solve}", place.solve_script.string()}};
    for (const auto& [name, path] : names)
        for (auto at = argument.find(name); at != std::string::npos; at = argument.find(name))
            argument.replace(at, name.size(), path);
    return argument;
}

// Everything under a folder, with what each entry is (links and FIFOs too) and file contents, to
// see that a case left it alone.
std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto type = entry.symlink_status().type();
        std::string what = std::to_string(static_cast<int>(type));
        if (type == fs::file_type::symlink) what.append(" -> ").append(fs::read_symlink(entry.path()).string());
        if (type == fs::file_type::regular && entry.file_size() > (1 << 20))
            what.append(" of ").append(std::to_string(entry.file_size()));
        else if (type == fs::file_type::regular) {
            const auto bytes = testing_support::read_bytes(entry.path());
            what.append(" ").append(bytes.begin(), bytes.end());
        }
        entries.push_back(entry.path().string() + " " + what);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Waits for the end of a run; one still running after a minute hangs, and is killed.
testing_support::ProcessEnd end_of(testing_support::ChildProcess& run)
{
    for (int waited = 0; waited < 600 && run.running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (run.running()) run.kill(SIGKILL);
    return run.wait();
}

// Types the keys into the run's window once it shows.
void type_keys(const std::vector<std::string>& keys, const std::vector<std::string>& environment)
{
    if (keys.empty()) return;
    const auto x_tool = [&](std::vector<std::string> command) {
        command.insert(command.begin(), {"/usr/bin/env", "timeout", "30", "xdotool"});
        return testing_support::run_process(command, environment);
    };
    const auto found = x_tool({"search", "--sync", "--onlyvisible", "--name", "^TESSERAVOLTIX$"});
    ASSERT_EQ(found.exit_status, 0) << "no window appeared: " << found.err;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    ASSERT_EQ(x_tool({"windowfocus", "--sync", window}).exit_status, 0);
    for (const auto& key : keys) ASSERT_EQ(x_tool({"key", key}).exit_status, 0);
}

class BadInputTable : public ::testing::TestWithParam<BadInput> {
protected:
    static void SetUpTestSuite() { solve_ = testing_support::solving_script(4242, {}, 2, 2).text; }
    static void TearDownTestSuite() { display_.stop(); }
    // The virtual display for the window's cases, started by the first of them.
    static bool display_running()
    {
        if (!display_tried_) display_running_ = display_.start();
        display_tried_ = true;
        return display_running_;
    }
    static std::string solve_;
    static inline VirtualDisplay display_;
    static inline bool display_tried_ = false;
    static inline bool display_running_ = false;
};
std::string BadInputTable::solve_;

TEST_P(BadInputTable, SaysWhatIsWrongOrPlaysOnAndKeepsTheProgress)
{
    const BadInput& input = GetParam();
#ifndef TESSERAVOLTIX_WINDOW
    if (input.window) GTEST_SKIP() << "this build has no window (TESSERAVOLTIX_WINDOW=OFF)";
#endif
    if (input.window && !display_running())
        GTEST_SKIP() << "Xvfb (Debian package xvfb) is not installed or did not start";
    Place place;
    fs::create_directories(place.card);
    place.write(place.solve_script, solve_);
    with_progress(place, 162);
    input.prepare(place);
    const Bytes progress_before =
        fs::is_regular_file(place.save_file) ? testing_support::read_bytes(place.save_file) : Bytes{};
    const auto card_before = listing(place.root.path());

    std::vector<std::string> command{TESSERAVOLTIX_PROGRAM};
    for (const auto& argument : input.arguments) command.push_back(with_place(argument, place));
    const auto home = (place.root / "home").string();
    std::vector<std::string> environment;  // the case's own first: the first of a name wins
    for (const auto& variable : input.environment) environment.push_back(with_place(variable, place));
    environment.insert(environment.end(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    if (input.window)
        environment.insert(environment.end(),
                           {"DISPLAY=" + display_.name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"});
    testing_support::ChildProcess run(command, environment);
    type_keys(input.keys_typed, environment);
    const auto end = end_of(run);

    EXPECT_EQ(end.signal, 0) << "ended by a signal (or killed after hanging): " << end.err;
    EXPECT_EQ(end.exit_status, input.status) << end.err;
    EXPECT_NE(end.err.find(with_place(input.message, place)), std::string::npos) << "standard error: " << end.err;
    if (input.status == 2) {
        EXPECT_EQ(end.err.rfind("TESSERAVOLTIX_2DS: ", 0), 0u) << "the message names the program: " << end.err;
    }
    if (input.progress_after) {
        EXPECT_EQ(testing_support::read_bytes(place.save_file), input.progress_after(progress_before));
    } else {
        EXPECT_EQ(listing(place.root.path()), card_before) << "the card or the files beside it changed";
    }
    if (input.check_after) input.check_after(place);
    EXPECT_FALSE(fs::exists(home)) << "the run made the default SD folder";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTable, ::testing::ValuesIn(all_inputs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
