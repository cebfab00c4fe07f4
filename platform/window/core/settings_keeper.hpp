// settings.ini through a run: read when the window opens, written again whenever what it should
// hold has changed (settings_after_run), never over a file that could not be read.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "window/core/settings_file.hpp"

namespace platform {

class SettingsKeeper {
public:
    // Reads FOLDER/settings.ini (its problems go to `messages`); without a folder, or when
    // `keep` is false, the defaults, and nothing is ever written.
    SettingsKeeper(const std::optional<std::filesystem::path>& folder, bool keep, std::ostream& messages);

    // What the file holds (the defaults where it says nothing).
    const KeptSettings& file() const { return file_; }
    // Kept settings are read and the folder has no settings.ini yet: a first start.
    bool first_start() const { return first_start_; }
    // The file's first mistakes.
    const std::vector<ConfigProblem>& problems() const { return problems_; }

    // What the run started with: a setting that still has its start value is not the player's.
    void started(const KeptSettings& start) { start_ = start; }
    // The settings now: writes the file when what it should hold differs from what it holds.
    // Returns why the file could not be written, once for each change that failed.
    std::optional<std::string> keep(const KeptSettings& now);

private:
    std::optional<std::filesystem::path> folder_;  // none: nothing is written
    bool may_write_ = true;
    bool first_start_ = false;
    KeptSettings file_;
    std::vector<ConfigProblem> problems_;
    KeptSettings start_;
    KeptSettings written_;  // what the file holds, or what the last write tried to give it
};

}  // namespace platform
