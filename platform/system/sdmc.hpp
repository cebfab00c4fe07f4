// The folder that stands in for the SD card. The game's file calls (fopen, fread, fwrite, fclose,
// rename, remove) reach it through sdmc_* (see platform/game_shim.h); nothing else is redirected.
// A game name that is a link on this computer names the file the link leads to; a name ending in
// ".tmp" is a temporary file of this run's own (system/sdmc_temp.hpp); only regular files are
// opened (system/sdmc_files.hpp).
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "system/game_files.h"

namespace platform {

void set_sdmc_root(const std::filesystem::path& root);
const std::filesystem::path& sdmc_root();

// The host path for a path the game names ("/FILE", "FILE", "sdmc:/FILE"), or nothing when
// it would leave the SD folder (a ".." part, another device).
std::optional<std::filesystem::path> sdmc_resolve(const std::string& game_path);

// What a rename onto an existing file does: on this computer it replaces the file; on the
// handheld's card it fails with EEXIST and leaves both files as they were.
enum class RenameRule { replace, card };
void set_rename_rule(RenameRule rule);
RenameRule rename_rule();

// Whether a closed stream and a renamed file are synced to the disk (fsync), on by default so
// that a save lasts a power cut. A test that runs the game in its own process turns it off: no
// power is cut there, and each sync costs milliseconds.
void set_sync_to_disk(bool on);

// Faults a test can inject into the game's file calls.
struct FileFaults {
    bool fail_open = false;           // every fopen returns null
    long fail_write_after = -1;       // bytes written (over all streams) before writes start failing
    bool fail_close = false;          // fclose reports an error (the stream is still closed)
    bool fail_rename = false;         // rename fails and moves nothing
    int renames_before_failing = -1;  // renames that go ahead (moved, or refused by the rule) before they fail
    bool fail_remove = false;         // remove fails and removes nothing
};
void set_file_faults(const FileFaults& faults);
void clear_file_faults();

}  // namespace platform
