// A file this run creates: the name is taken exclusively (never an existing file, never through a
// link), the bytes are written whole and flushed to the disk, and a file not kept is removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The file a path finally names, its links followed (a relative link counts from the link's
// folder), whether that file exists or not; none, with errno ELOOP, after 40 links. A file
// written "in place" of a link goes there, so that the link stays.
std::optional<std::filesystem::path> final_target(std::filesystem::path path);

// FILE.PID.part: the name of this run's new file that is to replace FILE, in its folder.
std::filesystem::path part_file_beside(const std::filesystem::path& file);

class NewFile {
public:
    // Creates `path`; throws std::system_error ("PATH: reason") when the name is taken or the
    // folder refuses it.
    explicit NewFile(std::filesystem::path path);
    // Removes the file unless it was kept.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Appends; throws std::system_error (a full disk, say).
    void write(std::string_view bytes);
    // Flushes to the disk and closes: the file stays under its name. Throws std::system_error.
    void keep();
    // Flushes, closes and renames it over `target` (in the same folder), then flushes the folder.
    // Throws std::system_error; the new file is then removed and `target` is as it was.
    void keep_as(const std::filesystem::path& target);

    const std::filesystem::path& path() const { return path_; }

private:
    void close_flushed();

    std::filesystem::path path_;
    int fd_ = -1;
    bool kept_ = false;
};

}  // namespace platform
