// Reading settings.ini once, and writing it when the player's changes give it something new.
#include "window/core/settings_keeper.hpp"

#include "window/core/settings_merge.hpp"

namespace platform {

// Loads the settings once as the baseline for the run. started() may then replace the start
// values, and each keep() merges the player's changes onto the loaded settings and saves when the
// result differs from the last attempt.
SettingsKeeper::SettingsKeeper(const std::optional<std::filesystem::path>& folder, bool keep, std::ostream& messages)
{
    if (!folder || !keep) return;
    folder_ = folder;
    LoadedSettings loaded = load_settings(*folder, messages);
    may_write_ = loaded.may_write;
    first_start_ = loaded.missing;
    file_ = loaded.reading.settings;
    problems_ = std::move(loaded.reading.problems);
    start_ = file_;
    written_ = file_;
}

std::optional<std::string> SettingsKeeper::keep(const KeptSettings& now)
{
    if (!folder_) return std::nullopt;
    const KeptSettings wanted = settings_after_run(file_, start_, now);
    if (wanted == written_) return std::nullopt;
    // Recorded before the write is tried, so a failure is reported once and not repeated until the
    // wanted settings change again.
    written_ = wanted;
    if (!may_write_) {
        return "settings not saved: " + (*folder_ / settings_file_name).string() +
               " could not be read when the game started, so it is left as it is";
    }
    if (auto failure = save_settings(*folder_, wanted)) return "settings not saved: " + *failure;
    return std::nullopt;
}

}  // namespace platform
