/*
 * Plays the game inside a test through StartGame, PlayFrame and StopGame. GameHarness installs its
 * QueueHost as the platform's host, and frame() queues a sample there before it runs a pass. The
 * host, clock, file rules and game globals belong to the whole process, so the constructor sets
 * them up, the destructor puts the platform's settings back, and only one harness should live at a
 * time. solving_moves() reads the game's boards, so they must be filled before it is called.
 */
#include "game_harness.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include "3ds.h"
#include "host/button_names.hpp"
#include "host/game_globals.hpp"
#include "niveau.h"
#include "render/screens.hpp"
#include "system/clock.hpp"
#include "system/hid.hpp"
#include "system/sdmc.hpp"
#include "variables.h"

namespace testing_support {

bool QueueHost::keep_running()
{
    // Zero stops, a negative count runs without limit and is never changed. After stop_after(2)
    // the answers are true, true, false.
    if (passes_left_ == 0) return false;
    if (passes_left_ > 0) --passes_left_;
    return true;
}

platform::InputSample QueueHost::sample_input()
{
    // An empty queue reads as no keys and no stylus, so a pass without a queued sample is an idle
    // one.
    if (queue_.empty()) return {};
    const platform::InputSample sample = queue_.front();
    queue_.pop_front();
    return sample;
}

platform::InputSample touch(int x, int y, std::uint32_t held)
{
    return {held | KEY_TOUCH, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
}

platform::InputSample keys(std::uint32_t held) { return {held, 0, 0}; }

std::string keys_name(std::uint32_t held)
{
    std::string name;
    for (const auto& button : platform::handheld_buttons()) {
        if ((held & button.key) == 0) continue;
        name += button.name.front();
        // The first letter stays as it is and the rest go to lower case, which keeps joined names
        // readable. The cast is needed because tolower is undefined for negative char values.
        for (const char c : button.name.substr(1))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name.empty() ? "NoKey" : name;
}

std::string sample_name(const platform::InputSample& sample)
{
    // The touch bit is taken out first, and "NoKey" is left off beside a touch: the stylus alone
    // gives "Touch".
    const std::uint32_t held = sample.keys & ~KEY_TOUCH;
    if ((sample.keys & KEY_TOUCH) == 0) return keys_name(held);
    return (held != 0 ? keys_name(held) : std::string()) + "Touch";
}

GameHarness::GameHarness()
{
    platform::reset_game_globals();
    platform::reset_hid();
    platform::clear_file_faults();
    platform::set_rename_rule(platform::RenameRule::replace);
    platform::set_sync_to_disk(false);  // no power is cut in a test's process
    platform::set_sdmc_root(sdmc_.path());
    platform::install_host(&host_);
}

GameHarness::~GameHarness()
{
    // The game shuts down while its host and SD folder are still in place. The host is uninstalled
    // next, because host_ is about to be destroyed.
    if (started_) shut_down();
    platform::install_host(nullptr);
    platform::clear_file_faults();
    platform::set_rename_rule(platform::RenameRule::replace);
    platform::set_sync_to_disk(true);
    platform::release_clock();
}

void GameHarness::start(std::uint32_t seed)
{
    // The clock is fixed first so that anything start-up reads from it is already the seed.
    platform::fix_clock(seed);
    StartGame();
    started_ = true;
}

bool GameHarness::frame(platform::InputSample input)
{
    // The sample joins the end of the queue, so samples pushed earlier through host() are handed
    // out before it.
    host_.push(input);
    return PlayFrame();
}

void GameHarness::frames(int count, platform::InputSample input)
{
    for (int n = 0; n < count; ++n) frame(input);
}

void GameHarness::shut_down()
{
    StopGame();
    started_ = false;
}

void GameHarness::restart(std::uint32_t seed)
{
    // A running game goes through StopGame first. The folder's files are kept, and file faults,
    // the rename rule and the disk sync setting are not reset here.
    if (started_) shut_down();
    platform::reset_game_globals();
    platform::reset_hid();
    platform::set_sdmc_root(sdmc_.path());
    start(seed);
}

const platform::Canvas& GameHarness::top() const { return platform::stored_image(GFX_TOP); }
const platform::Canvas& GameHarness::bottom() const { return platform::stored_image(GFX_BOTTOM); }

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::filesystem::path> progress_temp_files(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with("TESSERAVOLTIX_2DS.sav.tmp")) found.push_back(entry.path());
    return found;
}

std::vector<std::uint8_t> first_run_save_bytes()
{
    std::vector<std::uint8_t> bytes(162, 0);
    // Bytes 0, 2, 4 and so on up to 34 are 1; the other 144 stay 0.
    for (int k = 0; k < 18; ++k) bytes[2 * k] = 1;
    return bytes;
}

// Both boards are 15 x 15 and stored row by row, so a column's cells lie 15 apart.
static bool column_equals(const u16* board, int board_column, const u16* picture, int picture_column)
{
    for (int row = 0; row < 15; ++row)
        if (board[row * 15 + board_column] != picture[row * 15 + picture_column]) return false;
    return true;
}

// Column x of the board at its centre, a pixel that is on the board for every column.
static int column_x(int column) { return 40 + 16 * column + 8; }

std::vector<platform::InputSample> solving_moves()
{
    u16 board[225];
    std::memcpy(board, level_courant_bottom, sizeof board);
    std::vector<platform::InputSample> moves;
    for (int target = 0; target < 15; ++target) {
        if (column_equals(board, target, level_courant_top, target)) continue;
        // Columns left of target are already settled, so the search starts to its right. It relies
        // on the board holding the same columns as the picture in another order. With C A B to
        // become A B C, A moves to 0 (A C B), then B to 1 (A B C), and C needs no move: six
        // samples.
        int source = target + 1;
        while (!column_equals(board, source, level_courant_top, target)) ++source;
        moves.push_back(touch(column_x(source), 120));  // touch-down picks the column up
        moves.push_back(touch(column_x(target), 120));  // one drag step inserts it at target
        moves.push_back({});                            // release
        // The same insertion on our copy: source leaves, columns target..source-1 move right.
        u16 held[15];
        for (int row = 0; row < 15; ++row) held[row] = board[row * 15 + source];
        // This runs from right to left so that each column is copied before it is overwritten; the
        // source column, overwritten first, is already in held.
        for (int column = source; column > target; --column)
            for (int row = 0; row < 15; ++row) board[row * 15 + column] = board[row * 15 + column - 1];
        for (int row = 0; row < 15; ++row) board[row * 15 + target] = held[row];
    }
    return moves;
}

}  // namespace testing_support
