// The progress file checks, run on the game's own globals. Only what the file reaches runs: the
// catalogue's defaults, Load, the unlocking, Save; no font, no menu texts, no drawing, and the
// card is in memory.
#include "progress_file_check.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "host/game_globals.hpp"
#include "scratch_folder.hpp"
#include "system/sdmc.hpp"
#include "variables.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int entries = 81;
constexpr std::size_t file_size = 2 * entries;

// A folder in a memory file system where there is one: none of an input's file work waits for
// a disk, and inputs go by the tens of thousands.
fs::path card_parent()
{
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
    return fs::temp_directory_path();
}

// One SD folder for the whole process.
struct Card {
    ScratchFolder folder{card_parent()};
    fs::path save_file = folder / "TESSERAVOLTIX_2DS.sav";
};

// The file's bytes through plain system calls: a stream's buffers would cost more than the rest
// of an input's work.
void put_file(const fs::path& file, std::span<const std::uint8_t> bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + file.string());
    const bool whole = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!whole) throw std::runtime_error("cannot write " + file.string());
}

// At most a block: a save of more is wrong either way.
Bytes file_bytes(const fs::path& file)
{
    std::uint8_t block[4096];
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t got = ::read(fd, block, sizeof block);
    ::close(fd);
    return got > 0 ? Bytes(block, block + got) : Bytes{};
}

Card& card()
{
    static Card the_card;
    return the_card;
}

// The game's state as at program start, with the card in place.
void fresh_game()
{
    platform::reset_game_globals();
    platform::clear_file_faults();
    platform::set_sync_to_disk(false);
    platform::set_sdmc_root(card().folder.path());
}

Bytes progress_in_memory()
{
    Bytes bytes;
    bytes.reserve(file_size);
    for (const auto& entry : Level) {
        bytes.push_back(entry.unlocked);
        bytes.push_back(entry.finished);
    }
    return bytes;
}

// A flag as the file sets it (any byte but 0 is set), or its default past the file's end.
bool flag_from_file(std::span<const std::uint8_t> file, std::size_t at, bool fallback)
{
    return at < file.size() ? file[at] != 0 : fallback;
}

std::string start_up_problem(std::span<const std::uint8_t> file)
{
    if (save_blocked) return "a readable file blocked saving";
    int solved = 0;
    for (int k = 0; k < entries; ++k) solved += flag_from_file(file, 2 * k + 1, false);
    if (succes != solved) return "succes is not the number of solved pictures";
    const bool opens_a_page = solved >= 10 && solved <= 40 && solved % 5 == 0;
    for (int k = 0; k < entries; ++k) {
        if (Level[k].finished != flag_from_file(file, 2 * k + 1, false)) return "a solved flag is not the file's";
        const bool opened = opens_a_page && k / 9 == solved / 5;
        if (Level[k].unlocked != (flag_from_file(file, 2 * k, k < 18) || opened)) return "an unlocked flag is wrong";
    }
    return {};
}

}  // namespace

std::string progress_file_problem(std::span<const std::uint8_t> bytes)
{
    fresh_game();
    put_file(card().save_file, bytes);
    InitGame();
    Load();
    checkunlock();
    if (auto problem = start_up_problem(bytes); !problem.empty()) return problem;

    const Bytes progress = progress_in_memory();
    Save();
    const Bytes saved = file_bytes(card().save_file);
    if (saved.size() != file_size) return "the save wrote " + std::to_string(saved.size()) + " bytes, not 162";
    // That the saved bytes read back alike needs no second Load: they are 162 bytes of 0 and 1,
    // one of the inputs whose reading the checks above already hold to the file's flags.
    if (saved != progress) return "the save does not hold the progress in memory";
    return {};
}

}  // namespace fuzz
