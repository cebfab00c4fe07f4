// Temporary files named after the run, and the leftovers of runs that were killed.
#include "system/sdmc_temp.hpp"

#include "system/regular_file.hpp"
#include "system/sdmc_changes.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each process its own temporary path beside a file and, when that file is first asked for,
// clears up what ended processes left under the same prefix. temp_file_of builds the path and uses
// the set of files already handled to decide whether take_over_leftovers scans the folder.
// owner_of and alive pick out the entries whose pid no longer runs.
constexpr std::string_view temp_suffix = ".tmp";

std::set<fs::path> folders_taken_over;  // files whose leftovers this run has taken over

std::string run_suffix() { return std::string(temp_suffix) + "-" + std::to_string(getpid()); }

// The process that a leftover's name ends in, when it is a pid at all.
std::optional<pid_t> owner_of(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix)) return std::nullopt;
    const auto digits = name.substr(prefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The whole rest must be a positive number: in "a.tmp-12x" parsing stops at the x, so end
    // falls short and the file is left alone.
    if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not be
// signalled.
bool alive(pid_t pid) { return pid == getpid() || kill(pid, 0) == 0 || errno == EPERM; }

// A whole copy of the progress a save wrote: the 162 bytes of 0 and 1 the game's file holds.
bool whole_progress_copy(const fs::path& file)
{
    constexpr std::size_t progress_bytes = 162;
    const FileText read = read_regular_file(file, progress_bytes);
    return read.ok() && read.text.size() == progress_bytes &&
           std::all_of(read.text.begin(), read.text.end(), [](char byte) { return byte == 0 || byte == 1; });
}

struct Leftover {
    fs::path path;
    bool whole;
    bool dead;  // its run is gone
    fs::file_time_type written;
};

// Whole copies first (where there is no file, one of them is the only copy of the progress), then
// the newest.
bool taken_before(const Leftover& a, const Leftover& b)
{
    if (a.whole != b.whole) return a.whole;
    return a.written > b.written;
}

// The temporary files left beside `file`: those of runs that are gone, this run's own, and, when
// `file` is missing, every whole copy whoever's name it bears. A save stopped between removing the
// old file and renaming its temporary file leaves that file as the only copy; a pid in its name
// that is running now (after a reboot, say) is another process, as one game at a time plays on a
// folder.
std::vector<Leftover> leftovers_of(const fs::path& file, const fs::path& ours)
{
    const std::string prefix = file.filename().string() + std::string(temp_suffix) + "-";
    std::error_code error;
    const bool file_missing = !fs::exists(fs::symlink_status(file, error));
    std::vector<Leftover> leftovers;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        const auto owner = owner_of(entry.path().filename().string(), prefix);
        if (!owner) continue;
        const bool dead = !alive(*owner);
        const auto status = entry.symlink_status(error);
        if (fs::is_symlink(status)) {
            if (dead && fs::remove(entry.path(), error)) count_sdmc_change();  // the link only, never what it leads to
            continue;
        }
        if (!fs::is_regular_file(status)) continue;
        const bool whole = whole_progress_copy(entry.path());
        if (dead || entry.path() == ours || (file_missing && whole))
            leftovers.push_back({entry.path(), whole, dead, entry.last_write_time(error)});
    }
    return leftovers;
}

void take_over_leftovers(const fs::path& file, const fs::path& ours)
{
    auto leftovers = leftovers_of(file, ours);
    std::sort(leftovers.begin(), leftovers.end(), taken_before);
    std::error_code error;
    for (std::size_t n = 0; n < leftovers.size(); ++n) {
        if (leftovers[n].path == ours) continue;
        bool changed = false;
        if (n == 0) {
            fs::rename(leftovers[n].path, ours, error);
            changed = !error;
        } else if (leftovers[n].dead) {
            changed = fs::remove(leftovers[n].path, error);
        }
        if (changed) count_sdmc_change();
    }
}

}  // namespace

bool is_temp_name(std::string_view game_path) { return game_path.ends_with(temp_suffix); }

fs::path temp_file_of(const fs::path& file)
{
    fs::path ours = file;
    ours += run_suffix();
    if (folders_taken_over.insert(file).second) take_over_leftovers(file, ours);
    return ours;
}

void forget_temp_files() { folders_taken_over.clear(); }

}  // namespace platform
