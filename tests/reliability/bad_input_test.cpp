// The real program given bad command lines, scripts, folders and progress files, in one table:
// usage errors end with status 2 and a message before any frame; the rest play on as the game
// says (short files set what they hold, long ones are cut by the next save, a folder is left
// alone). No case loses the progress already on the card.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "game_harness.hpp"
#include "solving_script.hpp"
#include "scratch_folder.hpp"

namespace {

namespace fs = std::filesystem;
using reliability::Bytes;

constexpr const char* save_name = "TESSERAVOLTIX_2DS.sav";
constexpr int solved_flag_of_picture_0 = 1;

// Where a case runs: a card with progress on it, scripts beside it, a data home of its own.
struct Place {
    ScratchFolder root;
    fs::path card = root / "card";
    fs::path save_file = card / save_name;
    fs::path solve_script = root / "solve.txt";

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
};

const std::vector<std::string> solve_on_card{"--headless", "--input", "{solve}", "--sdmc", "{card}"};

void with_progress(const Place& place, std::size_t size)
{
    testing_support::write_bytes(place.save_file, odd_progress(size));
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
    const auto from_leftover = [](const Bytes&) { return saved_after_solving(reliability::earlier_progress()); };
    return {
        // Never opened, never waited on: the game plays on with its progress in memory.
        {"ProgressFileIsAFifo", solve_on_card,
         [](const Place& place) {
             fs::remove(place.save_file);
             ASSERT_EQ(mkfifo(place.save_file.c_str(), 0644), 0);
         },
         0, "cannot read /TESSERAVOLTIX_2DS.sav", {}},
        {"ProgressFileReadOnly", solve_on_card,
         [](const Place& place) {
             fs::permissions(place.save_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         0, "/TESSERAVOLTIX_2DS.sav cannot be written", {}},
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
             testing_support::write_bytes(place.card / dead_run_temp_name, reliability::earlier_progress());
         },
         0, "", saved_after_solving, [](const Place& place) { no_temp_file_in(place.card); }},
        {"OnlyAWholeTempLeftByAKill", card_rule(solve_on_card),
         [](const Place& place) {
             fs::remove(place.save_file);
             testing_support::write_bytes(place.card / dead_run_temp_name, reliability::earlier_progress());
         },
         0, "", from_leftover, [](const Place& place) { no_temp_file_in(place.card); }},
        {"OnlyAPartTempLeftByAKill", card_rule(solve_on_card),
         [](const Place& place) {
             fs::remove(place.save_file);
             Bytes part = reliability::earlier_progress();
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
    return {
        {"UnknownOption", {"--headless", "--frames", "3", "--sdmc", "{card}", "--turbo"}, nothing, 2,
         "unknown option '--turbo'", {}},
        {"StrayArgument", {"--headless", "--frames", "3", "{card}"}, nothing, 2, "unexpected argument", {}},
        {"OptionValueMissing", {"--headless", "--frames", "3", "--sdmc", "{card}", "--input"}, nothing, 2,
         "--input needs a value", {}},
        {"OptionValueEmpty", {"--headless", "--frames", "3", "--sdmc="}, nothing, 2, "--sdmc needs a value", {}},
        {"NumberNotANumber", {"--headless", "--frames", "ten", "--sdmc", "{card}"}, nothing, 2,
         "--frames wants a whole number", {}},
        {"NumberOutOfRange", {"--scale", "17", "--sdmc", "{card}"}, nothing, 2, "--scale wants a whole number from 1 to 16", {}},
        {"HeadlessWithoutAnEnd", {"--headless", "--sdmc", "{card}"}, nothing, 2, "--headless needs --input", {}},
        {"ScriptMissing", {"--headless", "--input", "{root}/absent.txt", "--sdmc", "{card}"}, nothing, 2,
         "absent.txt: cannot read the input script", {}},
        {"ScriptIsAFolder", {"--headless", "--input", "{root}", "--sdmc", "{card}"}, nothing, 2, "is a folder", {}},
        {"ScriptUnreadable", {"--headless", "--input", "/proc/self/mem", "--sdmc", "{card}"}, nothing, 2,
         "/proc/self/mem: cannot read the input script", {}},
        {"ScriptEndless", {"--headless", "--input", "/dev/zero", "--sdmc", "{card}"}, nothing, 2,
         "/dev/zero: the input script is larger than 256 MiB", {}},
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
    };
}

std::vector<BadInput> all_inputs()
{
    auto inputs = bad_inputs();
    for (auto& input : progress_file_inputs()) inputs.push_back(std::move(input));
    return inputs;
}

std::string with_place(std::string argument, const Place& place)
{
    const std::pair<std::string, std::string> names[] = {
        {"{card}", place.card.string()}, {"{root}", place.root.path().string()}, {"{solve}", place.solve_script.string()}};
    for (const auto& [name, path] : names)
        for (auto at = argument.find(name); at != std::string::npos; at = argument.find(name))
            argument.replace(at, name.size(), path);
    return argument;
}

// Everything under a folder, with file contents, to see that a case left it alone.
std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto bytes = entry.is_regular_file() ? testing_support::read_bytes(entry.path()) : Bytes{};
        entries.push_back(entry.path().string() + " " + std::string(bytes.begin(), bytes.end()));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

class BadInputTable : public ::testing::TestWithParam<BadInput> {
protected:
    static void SetUpTestSuite() { solve_ = reliability::solving_script(4242, {}, 2, 2).text; }
    static std::string solve_;
};
std::string BadInputTable::solve_;

TEST_P(BadInputTable, SaysWhatIsWrongOrPlaysOnAndKeepsTheProgress)
{
    const BadInput& input = GetParam();
    Place place;
    fs::create_directories(place.card);
    place.write(place.solve_script, solve_);
    with_progress(place, 162);
    input.prepare(place);
    const Bytes progress_before = fs::is_regular_file(place.save_file) ? testing_support::read_bytes(place.save_file) : Bytes{};
    const auto card_before = listing(place.card);

    std::vector<std::string> command{reliability::program_path()};
    for (const auto& argument : input.arguments) command.push_back(with_place(argument, place));
    const auto home = (place.root / "home").string();
    const auto end = reliability::run_process(command, {"XDG_DATA_HOME=" + home, "HOME=" + home});

    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exit_status, input.status) << end.err;
    EXPECT_NE(end.err.find(input.message), std::string::npos) << "standard error: " << end.err;
    if (input.status == 2) {
        EXPECT_EQ(end.err.rfind("TESSERAVOLTIX_2DS: ", 0), 0u) << "the message names the program: " << end.err;
    }
    if (input.progress_after) {
        EXPECT_EQ(testing_support::read_bytes(place.save_file), input.progress_after(progress_before));
    } else {
        EXPECT_EQ(listing(place.card), card_before) << "the card changed";
    }
    if (input.check_after) input.check_after(place);
    EXPECT_FALSE(fs::exists(home)) << "the run made the default SD folder";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTable, ::testing::ValuesIn(all_inputs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
