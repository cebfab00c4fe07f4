// The soak: a long seeded run of random play through the game's own main loop, with the state
// rules checked after every frame, every save checked against the progress in memory, and the
// heap given back at the end. `soak_test --frames=N --seed=S` (S may be `random`), with
// `--sdmc-card` on an SD folder with the handheld card's rename rule; ctest runs a short form under
// each rule, `make soak` the long one (`make soak CARD=1` on the card). A failure prints the seed and the frame to replay it.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game_harness.hpp"
#include "game_rules.hpp"
#include "heap_counter.hpp"
#include "host/game_globals.hpp"
#include "random_player.hpp"
#include "system/clock.hpp"
#include "system/hid.hpp"
#include "system/sdmc.hpp"
#include "text/font.hpp"
#include "variables.h"

int tesseravoltix_game_main();

namespace {

using testing_support::heap_count;
using testing_support::HeapCount;

struct SoakSettings {
    std::uint64_t frames = 20'000;
    std::uint64_t seed = 20240611;
    bool card = false;  // the SD folder renames as the handheld's card
};
SoakSettings settings;

// Glyph images the font has made so far: each new one may keep a few heap blocks for good.
int glyph_images()
{
    if (font == nullptr) return 0;
    int images = 0;
    for (const auto& slot : font->glyphs) images += (slot.rasterised ? 1 : 0) + static_cast<int>(slot.resized.size());
    return images;
}

std::vector<std::uint8_t> progress_in_memory()
{
    std::vector<std::uint8_t> bytes;
    for (const auto& entry : Level) {
        bytes.push_back(entry.unlocked ? 1 : 0);
        bytes.push_back(entry.finished ? 1 : 0);
    }
    return bytes;
}

// What the run went through, to show it reached every part of the game.
struct Coverage {
    std::uint64_t menu = 0, play = 0, solved = 0, dragging = 0, page_turns = 0, saves = 0, pages_open = 0;
};

// Plays the random player's input and checks the state after every frame; stops at the first
// broken rule.
class SoakHost final : public platform::Host {
public:
    SoakHost(std::uint64_t frames, std::uint64_t seed, std::filesystem::path save_file)
        : frames_(frames), player_(seed), save_file_(std::move(save_file))
    {
    }

    bool keep_running() override
    {
        if (pass_ == 0) {
            at_first_frame_ = heap_count();
            glyphs_at_first_frame_ = glyph_images();
        } else {
            check_frame();
        }
        if (!failure_.empty() || pass_ == frames_) {
            at_last_frame_ = heap_count();
            glyphs_at_last_frame_ = glyph_images();
            return false;
        }
        ++pass_;
        return true;
    }

    platform::InputSample sample_input() override { return player_.next(); }
    void present(const platform::Canvas&, const platform::Canvas&) override {}

    const std::string& broken_rule() const { return failure_; }
    std::uint64_t frames_run() const { return pass_; }
    const Coverage& coverage() const { return coverage_; }
    int solves_started() const { return player_.solves_started(); }
    int solves_finished() const { return player_.solves_finished(); }
    HeapCount at_first_frame() const { return at_first_frame_; }
    HeapCount at_last_frame() const { return at_last_frame_; }
    int new_glyph_images() const { return glyphs_at_last_frame_ - glyphs_at_first_frame_; }

private:
    void check_frame()
    {
        puzzle_seen_ = puzzle_seen_ || game_mode;
        failure_ = testing_support::broken_game_rule(puzzle_seen_);
        if (failure_.empty() && game_mode && victory && !was_solved_) check_save();
        if (!failure_.empty()) failure_ = "frame " + std::to_string(pass_) + ": " + failure_;
        count_frame();
    }

    // A frame that solved the picture saved the progress: the file must hold it exactly.
    void check_save()
    {
        ++coverage_.saves;
        if (testing_support::read_bytes(save_file_) != progress_in_memory())
            failure_ = "the progress file does not hold the progress after a save";
    }

    void count_frame()
    {
        coverage_.menu += menu_mode;
        coverage_.play += game_mode && !victory;
        coverage_.solved += game_mode && victory;
        coverage_.dragging += game_mode && held_mode;
        coverage_.page_turns += page_courante != last_page_;
        coverage_.pages_open = 0;
        for (int page = 0; page < 9; ++page) coverage_.pages_open += Level[9 * page].unlocked;
        last_page_ = page_courante;
        was_solved_ = game_mode && victory;
    }

    std::uint64_t frames_;
    std::uint64_t pass_ = 0;
    testing_support::RandomPlayer player_;
    std::filesystem::path save_file_;
    std::string failure_;
    bool puzzle_seen_ = false;
    bool was_solved_ = false;
    int last_page_ = 0;
    Coverage coverage_;
    HeapCount at_first_frame_, at_last_frame_;
    int glyphs_at_first_frame_ = 0, glyphs_at_last_frame_ = 0;
};

// A few frames through the game's main, so that what the kits keep for good once used is there
// before the soak counts the heap.
class WarmUpHost final : public platform::Host {
public:
    bool keep_running() override { return passes_++ < 10; }
    platform::InputSample sample_input() override { return {}; }
    void present(const platform::Canvas&, const platform::Canvas&) override {}

private:
    int passes_ = 0;
};

void fresh_run(std::uint64_t seed, platform::Host& host)
{
    platform::reset_game_globals();
    platform::reset_hid();
    platform::fix_clock(seed);
    platform::install_host(&host);
}

TEST(Soak, RandomPlayKeepsTheStateRulesAndGivesBackItsMemory)
{
    testing_support::GameHarness game;  // its own SD folder; the game's main does the start-up
    platform::set_rename_rule(settings.card ? platform::RenameRule::card : platform::RenameRule::replace);
    WarmUpHost warm_up;
    fresh_run(settings.seed, warm_up);
    ASSERT_EQ(tesseravoltix_game_main(), 0);

    SoakHost soak(settings.frames, settings.seed, game.save_file());
    fresh_run(settings.seed, soak);
    const HeapCount before = heap_count();
    const std::size_t bytes_before = testing_support::live_heap_bytes();
    ASSERT_EQ(tesseravoltix_game_main(), 0);
    const HeapCount after = heap_count();
    const std::size_t bytes_after = testing_support::live_heap_bytes();
    platform::install_host(nullptr);

    const std::string replay = " (replay: make soak FRAMES=" + std::to_string(settings.frames) +
                               " SEED=" + std::to_string(settings.seed) + (settings.card ? " CARD=1" : "") + ")";
    ASSERT_EQ(soak.broken_rule(), "") << replay;
    EXPECT_EQ(soak.frames_run(), settings.frames);

    EXPECT_EQ(after.live_blocks, before.live_blocks) << "blocks still allocated after the game's shutdown" << replay;
    EXPECT_EQ(bytes_after, bytes_before) << replay;
    const auto growth = soak.at_last_frame().live_blocks - soak.at_first_frame().live_blocks;
    EXPECT_LE(growth, 3 * soak.new_glyph_images())
        << "the heap grew by more than the " << soak.new_glyph_images() << " glyph images made during play" << replay;

    const Coverage& seen = soak.coverage();
    std::printf(
        "soak: %llu frames: %llu in the menu, %llu in play, %llu solved, %llu dragging, %llu page turns, "
        "%llu saves, %llu pages open; heap %+lld blocks over %d new glyph images\n",
        static_cast<unsigned long long>(soak.frames_run()), static_cast<unsigned long long>(seen.menu),
        static_cast<unsigned long long>(seen.play), static_cast<unsigned long long>(seen.solved),
        static_cast<unsigned long long>(seen.dragging), static_cast<unsigned long long>(seen.page_turns),
        static_cast<unsigned long long>(seen.saves), static_cast<unsigned long long>(seen.pages_open),
        static_cast<long long>(growth), soak.new_glyph_images());
    if (settings.frames >= 20'000) {
        EXPECT_GT(seen.menu, settings.frames / 20);
        EXPECT_GT(seen.play, settings.frames / 5);
        EXPECT_GT(seen.dragging, settings.frames / 50);
        EXPECT_GT(seen.saves, 3u);
        EXPECT_GT(seen.page_turns, 20u);
        EXPECT_LE(soak.solves_started() - soak.solves_finished(), 1) << "planned solves that left the picture unsolved";
    }
}

bool read_number(std::string_view text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// --frames=N and --seed=N|random, after gtest has taken its own flags.
bool read_settings(int argc, char** argv)
{
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument.starts_with("--frames=") && read_number(argument.substr(9), settings.frames) &&
            settings.frames > 0)
            continue;
        if (argument == "--seed=random") {
            settings.seed = std::random_device{}();
            continue;
        }
        if (argument.starts_with("--seed=") && read_number(argument.substr(7), settings.seed)) continue;
        if (argument == "--sdmc-card") {
            settings.card = true;
            continue;
        }
        std::fprintf(stderr, "soak_test: unknown argument '%s' (use --frames=N --seed=N|random --sdmc-card)\n",
                     argv[k]);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!read_settings(argc, argv)) return 2;
    std::printf("soak: %llu frames, seed %llu\n", static_cast<unsigned long long>(settings.frames),
                static_cast<unsigned long long>(settings.seed));
    std::fflush(stdout);
    return RUN_ALL_TESTS();
}
