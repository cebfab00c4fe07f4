// The game's file calls, sent into the SD folder, with the faults a test can inject; the failures
// that matter are told to the host (system/file_failure.hpp).
#include "system/sdmc.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "system/file_failure.hpp"
#include "system/new_file.hpp"
#include "system/save_stop.hpp"
#include "system/sdmc_changes.hpp"
#include "system/sdmc_files.hpp"
#include "system/sdmc_temp.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::filesystem::path root_folder;  // empty until start-up names it: then there is no card
RenameRule rule = RenameRule::replace;
FileFaults faults;
long bytes_written_since_faults_set = 0;
int renames_since_faults_set = 0;
FILE* temp_being_written = nullptr;   // the temporary file a save is writing, for its steps
std::vector<FILE*> streams_changing;  // open streams that made, cut or wrote their file: a change once closed

constexpr std::string_view sd_device = "sdmc";

// The part of the path after its device name ("sdmc:/x" -> "/x"), or nothing for another device.
std::optional<std::string_view> strip_device(std::string_view path)
{
    const auto colon = path.find(':');
    const auto slash = path.find('/');
    const bool names_device = colon != std::string_view::npos && colon < slash;
    if (!names_device) return path;
    if (path.substr(0, colon) != sd_device) return std::nullopt;
    return path.substr(colon + 1);
}

std::optional<std::filesystem::path> join_inside_root(std::string_view relative)
{
    std::filesystem::path result = root_folder;
    while (!relative.empty()) {
        const auto slash = relative.find('/');
        const auto part = relative.substr(0, slash);
        relative = slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        result /= part;
    }
    return result;
}

bool rename_fails()
{
    const int rename = renames_since_faults_set++;
    return faults.fail_rename || (faults.renames_before_failing >= 0 && rename >= faults.renames_before_failing);
}

// The whole items of `size` bytes that may still be written before the injected fault.
size_t items_allowed(size_t size, size_t count)
{
    if (faults.fail_write_after < 0 || size == 0) return count;
    const long left = faults.fail_write_after - bytes_written_since_faults_set;
    if (left <= 0) return 0;
    const size_t fit = static_cast<size_t>(left) / size;
    return fit < count ? fit : count;
}

std::optional<fs::path> refused()
{
    errno = EACCES;
    return std::nullopt;
}

// The host file a game path names: inside the SD folder, links followed; for a temporary name,
// this run's temporary file beside the file it belongs to.
std::optional<fs::path> host_file(const char* game_path)
{
    if (game_path == nullptr) return refused();
    const auto resolved = sdmc_resolve(game_path);
    if (!resolved) return refused();
    if (!is_temp_name(game_path)) return final_target(*resolved);
    std::string file = resolved->string();
    file.resize(file.size() - std::string_view(".tmp").size());
    const auto target = final_target(file);
    if (!target) return std::nullopt;
    return temp_file_of(*target);
}

// The card's rule: a rename onto a file that is there (whatever it is) fails.
bool refused_by_rule(const fs::path& to)
{
    std::error_code ignored;
    return rule == RenameRule::card && fs::exists(fs::symlink_status(to, ignored));
}

// A temporary file opened to be written is always a new file: this run's earlier one goes first
// (a link in its place goes, never what it leads to), then it is created exclusively.
FILE* open_temp_file(const fs::path& file, const char* mode)
{
    if (mode[0] != 'w') return open_card_file(file, mode, FollowLink::no);
    if (unlink(file.c_str()) == 0) count_sdmc_change();
    return open_card_file(file, (std::string(mode) + "x").c_str(), FollowLink::no);
}

void changes_its_file(FILE* stream)
{
    if (std::find(streams_changing.begin(), streams_changing.end(), stream) == streams_changing.end())
        streams_changing.push_back(stream);
}

// Whether `stream`, being closed, changed its file; it is forgotten.
bool changed_its_file(FILE* stream)
{
    const auto found = std::find(streams_changing.begin(), streams_changing.end(), stream);
    if (found == streams_changing.end()) return false;
    streams_changing.erase(found);
    return true;
}

}  // namespace

void set_sdmc_root(const std::filesystem::path& root)
{
    root_folder = root;
    forget_temp_files();
}

void set_rename_rule(RenameRule new_rule) { rule = new_rule; }

RenameRule rename_rule() { return rule; }

const std::filesystem::path& sdmc_root() { return root_folder; }

std::optional<std::filesystem::path> sdmc_resolve(const std::string& game_path)
{
    if (root_folder.empty() || game_path.empty()) return std::nullopt;
    const auto relative = strip_device(game_path);
    if (!relative) return std::nullopt;
    return join_inside_root(*relative);
}

void set_file_faults(const FileFaults& new_faults)
{
    faults = new_faults;
    bytes_written_since_faults_set = 0;
    renames_since_faults_set = 0;
}

void clear_file_faults() { set_file_faults({}); }

}  // namespace platform

using platform::FileCall;

namespace platform {
namespace {

FILE* open_game_file(const char* path, const char* mode)
{
    if (faults.fail_open) {
        errno = EIO;
        return nullptr;
    }
    const auto file = host_file(path);
    if (!file || mode == nullptr) {
        if (mode == nullptr) errno = EINVAL;
        return nullptr;
    }
    const bool temp = is_temp_name(path);
    FILE* stream = temp ? open_temp_file(*file, mode) : open_card_file(*file, mode, FollowLink::yes);
    if (stream == nullptr) return nullptr;
    if (mode[0] == 'w' || mode[0] == 'a') changes_its_file(stream);  // made, or cut
    if (temp && mode[0] == 'w') {
        temp_being_written = stream;
        save_step_reached(SaveStep::opened);
    }
    return stream;
}

int close_game_file(FILE* stream)
{
    const bool closes_temp = stream == temp_being_written;
    if (closes_temp) temp_being_written = nullptr;
    const bool changed = changed_its_file(stream);
    const int result = close_card_file(stream);
    if (changed) count_sdmc_change();  // whether or not it closed cleanly, what reached the file is there
    if (closes_temp && result == 0 && !faults.fail_close) save_step_reached(SaveStep::closed);
    if (!faults.fail_close) return result;
    errno = EIO;
    return EOF;
}

int rename_game_file(const char* from, const char* to)
{
    if (rename_fails()) {
        errno = EIO;
        return -1;
    }
    const auto host_from = host_file(from);
    const auto host_to = host_from ? host_file(to) : std::nullopt;
    if (!host_from || !host_to) return -1;
    if (refused_by_rule(*host_to)) {
        errno = EEXIST;
        return -1;
    }
    if (std::rename(host_from->c_str(), host_to->c_str()) != 0) return -1;
    count_sdmc_change();
    save_step_reached(SaveStep::renamed);
    sync_folder(host_to->parent_path());
    return 0;
}

int remove_game_file(const char* path)
{
    if (faults.fail_remove) {
        errno = EIO;
        return -1;
    }
    const auto file = host_file(path);
    if (!file) return -1;
    const int result = std::remove(file->c_str());
    if (result != 0) return result;
    count_sdmc_change();
    if (!is_temp_name(path)) save_step_reached(SaveStep::removed);
    return result;
}

}  // namespace
}  // namespace platform

extern "C" {

FILE* sdmc_fopen(const char* path, const char* mode)
{
    FILE* stream = platform::open_game_file(path, mode);
    if (stream == nullptr) platform::file_call_failed(FileCall::open, mode, path, errno);
    return stream;
}

size_t sdmc_fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    const size_t read = std::fread(buffer, size, count, stream);
    if (read < count && std::ferror(stream)) platform::file_call_failed(FileCall::read, nullptr, nullptr, errno);
    return read;
}

size_t sdmc_fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    const size_t allowed = platform::items_allowed(size, count);
    const size_t written = allowed == 0 ? 0 : std::fwrite(buffer, size, allowed, stream);
    platform::bytes_written_since_faults_set += static_cast<long>(written * size);
    if (written > 0) platform::changes_its_file(stream);
    if (written > 0 && stream == platform::temp_being_written) platform::save_step_reached(platform::SaveStep::writing);
    if (allowed < count) errno = ENOSPC;
    if (written < count) platform::file_call_failed(FileCall::write, nullptr, nullptr, errno);
    return written;
}

int sdmc_fclose(FILE* stream)
{
    const int result = platform::close_game_file(stream);
    if (result != 0) platform::file_call_failed(FileCall::close, nullptr, nullptr, errno);
    return result;
}

int sdmc_rename(const char* from, const char* to)
{
    const int result = platform::rename_game_file(from, to);
    if (result != 0) platform::file_call_failed(FileCall::rename, nullptr, to, errno);
    return result;
}

int sdmc_remove(const char* path)
{
    const int result = platform::remove_game_file(path);
    if (result != 0) platform::file_call_failed(FileCall::remove, nullptr, path, errno);
    return result;
}

}  // extern "C"
