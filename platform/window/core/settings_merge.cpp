// Start options over the file, and the player's changes over it again, setting by setting.
#include "window/core/settings_merge.hpp"

namespace platform {

KeptSettings settings_for_run(const KeptSettings& file, std::span<const GivenSetting> given, bool scale_given)
{
    KeptSettings run = file;
    for (const GivenSetting& setting : given) apply_setting(setting.name, setting.value, run);
    if (scale_given || run.layout.kind != file.layout.kind) run.size.reset();
    if (scale_given) run.maximised = false;  // --scale asks for its size
    return run;
}

KeptSettings settings_after_run(const KeptSettings& file, const KeptSettings& start, const KeptSettings& end)
{
    KeptSettings kept = file;
    for (const SettingRow& setting : setting_rows()) setting.keep_change(kept, start, end);
    if (end.layout.kind != start.layout.kind) kept.size = end.size;
    return kept;
}

}  // namespace platform
