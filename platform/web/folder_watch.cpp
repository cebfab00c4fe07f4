// The folder's entries, sorted by name, with each one's file number, size and time of change.
#include "web/folder_watch.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace platform {
namespace {

// Detects changes by comparing two sorted snapshots of a folder's top level. The constructor fills
// the baseline; each call to changed reads a fresh snapshot, compares the two and makes the fresh
// one the next baseline. The directory handle is closed on leaving look, however that happens.
struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

bool is_dot_entry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

FolderWatch::FolderWatch(std::filesystem::path folder) : folder_(std::move(folder)) { look(last_); }

bool FolderWatch::changed()
{
    look(current_);
    const bool differs = current_ != last_;
    // Swapping also keeps the older vector's storage for the next look, which clears it first.
    std::swap(current_, last_);
    return differs;
}

// A folder that cannot be read looks empty.
void FolderWatch::look(std::vector<Entry>& entries) const
{
    entries.clear();
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(folder_.c_str()));
    if (!directory) return;
    while (const dirent* item = readdir(directory.get())) {
        if (is_dot_entry(item->d_name)) continue;
        struct stat status {};
        const auto path = folder_ / item->d_name;
        // An entry may vanish between being listed and examined; it then counts as absent.
        if (stat(path.c_str(), &status) != 0) continue;
        entries.push_back({item->d_name, static_cast<std::uint64_t>(status.st_ino),
                           static_cast<std::int64_t>(status.st_size),
                           static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
    }
    // readdir promises no order, so unsorted lists could differ for an unchanged folder.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

}  // namespace platform
