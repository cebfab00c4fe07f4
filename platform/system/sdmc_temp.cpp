// Temporary files named after the run, and the leftovers of runs that were killed.
#include "system/sdmc_temp.hpp"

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

struct Leftover {
    fs::path path;
    fs::file_time_type written;
};

void take_over_leftovers(const fs::path& file, const fs::path& ours)
{
    const std::string prefix = file.filename().string() + std::string(temp_suffix) + "-";
    std::vector<Leftover> leftovers;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        const auto owner = owner_of(entry.path().filename().string(), prefix);
        if (!owner || alive(*owner)) continue;
        const auto status = entry.symlink_status(error);
        if (fs::is_symlink(status)) {
            fs::remove(entry.path(), error);  // the link only, never what it leads to
        } else if (fs::is_regular_file(status)) {
            leftovers.push_back({entry.path(), entry.last_write_time(error)});
        }
    }
    // Newest first, so index 0 is the one worth keeping.
    std::sort(leftovers.begin(), leftovers.end(),
              [](const Leftover& a, const Leftover& b) { return a.written > b.written; });
    for (std::size_t n = 0; n < leftovers.size(); ++n) {
        // A rename would replace an existing file, so when this run's file is already there even
        // the newest leftover is removed.
        if (n == 0 && !fs::exists(fs::symlink_status(ours, error)))
            fs::rename(leftovers[n].path, ours, error);
        else
            fs::remove(leftovers[n].path, error);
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
