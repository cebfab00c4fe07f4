// The folder that stands in for the SD card. The game's file calls (fopen, fread, fwrite, fclose,
// rename, remove) reach it through sdmc_* (see platform/game_shim.h); nothing else is redirected.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

void set_sdmc_root(const std::filesystem::path& root);
const std::filesystem::path& sdmc_root();

// The host path for a path the game names ("/FILE", "FILE", "sdmc:/FILE"), or nothing when
// it would leave the SD folder (a ".." part, another device).
std::optional<std::filesystem::path> sdmc_resolve(const std::string& game_path);

// Faults a test can inject into the game's file calls.
struct FileFaults {
    bool fail_open = false;         // every fopen returns null
    long fail_write_after = -1;     // bytes written (over all streams) before writes start failing
    bool fail_close = false;        // fclose reports an error (the stream is still closed)
    bool fail_rename = false;       // rename fails and moves nothing
};
void set_file_faults(const FileFaults& faults);
void clear_file_faults();

}  // namespace platform

extern "C" {
FILE* sdmc_fopen(const char* path, const char* mode);
size_t sdmc_fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t sdmc_fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int sdmc_fclose(FILE* stream);
int sdmc_rename(const char* from, const char* to);
int sdmc_remove(const char* path);
}
