// The progress file checks, run on the game's own globals, with the game's font loaded for each input.
#include "progress_file_check.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "sftd.h"
#include "system/sdmc.hpp"
#include "variables.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int entries = 81;
constexpr std::size_t file_size = 2 * entries;

// One SD folder for the whole process.
struct Card {
    fs::path folder;

    Card()
    {
        std::string pattern = (fs::temp_directory_path() / "tesseravoltix-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
    }
    ~Card()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path save_file() const { return folder / "TESSERAVOLTIX_2DS.sav"; }
};

Card& card()
{
    static Card the_card;
    return the_card;
}

// The game's font, loaded as start-up loads it, for InitMenu's text widths.
class GameFont {
public:
    GameFont()
    {
        sftd_init();
        loaded_ = sftd_load_font_mem(MiniSet2_ttf, MiniSet2_ttf_size);
        font = loaded_;
    }
    ~GameFont()
    {
        sftd_free_font(loaded_);
        sftd_fini();
        font = nullptr;
    }
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;

private:
    sftd_font* loaded_;
};

// The game's state as at program start, with the card in place.
void fresh_game()
{
    testing_support::reset_game_state();
    platform::clear_file_faults();
    platform::set_sync_to_disk(false);
    platform::set_sdmc_root(card().folder);
}

Bytes progress_in_memory()
{
    Bytes bytes;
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
    if (!menu_mode || game_mode) return "start-up did not end in the menu";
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
    const GameFont game_font;
    testing_support::write_bytes(card().save_file(), Bytes(bytes.begin(), bytes.end()));
    InitGame();
    Load();
    checkunlock();
    InitMenu();
    if (auto problem = start_up_problem(bytes); !problem.empty()) return problem;

    const Bytes progress = progress_in_memory();
    Save();
    const Bytes saved = testing_support::read_bytes(card().save_file());
    if (saved.size() != file_size) return "the save wrote " + std::to_string(saved.size()) + " bytes, not 162";
    if (saved != progress) return "the save does not hold the progress in memory";

    fresh_game();
    InitGame();
    Load();
    if (progress_in_memory() != progress) return "the saved file reads back as other progress";
    return {};
}

}  // namespace fuzz
