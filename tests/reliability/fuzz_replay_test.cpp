// Every input kept for the fuzz targets, replayed through the same checks in every build: the
// seed corpus (fuzz/corpus/TARGET/) and the inputs that once broke a check (fuzz/regressions/TARGET/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game_harness.hpp"
#include "input_script_check.hpp"
#include "progress_file_check.hpp"
#ifdef TESSERAVOLTIX_WINDOW
#include "player_files_check.hpp"
#endif

namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
    const char* name;
    std::function<std::string(std::span<const std::uint8_t>)> check;
};

std::vector<fs::path> kept_inputs(const std::string& target)
{
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(TESSERAVOLTIX_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "README.md") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, EveryKeptInputPassesTheTargetsChecks)
{
    const auto files = kept_inputs(GetParam().name);
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << GetParam().name;
    for (const auto& file : files) {
        const auto bytes = testing_support::read_bytes(file);
        EXPECT_EQ(GetParam().check(bytes), "") << file;
    }
}

// keys.ini and settings.ini belong to the window, so a build without one has no target for them.
const FuzzTarget fuzz_targets[] = {
    {"input_script", fuzz::input_script_problem},
    {"progress_file", fuzz::progress_file_problem},
#ifdef TESSERAVOLTIX_WINDOW
    {"player_files", fuzz::player_files_problem},
#endif
};

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz_targets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
