// What the game's file calls tell a host when the SD folder lets the game down: which call failed,
// on which file and why, in short words a player understands. The failures the game expects are
// never told: a read that probes for a file, a progress file that is not there yet, removing what
// is already gone, and the card's refusal to rename over a file (the game then removes it first).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class FileCall { open, read, write, close, rename, remove };

struct FileFailure {
    FileCall call;
    std::string game_path;  // the name the game used; empty for a call on an open stream
    int error = 0;          // errno
    std::string reason;     // "read-only folder", "disk full", ... or strerror's text
};

// Whether a failed call is one the game makes on purpose and handles itself. `mode` is the open
// mode (null for other calls); an open without a mode is a real failure.
bool expected_failure(FileCall call, const char* mode, int error);

// The short reason for `error` on `file` (where the game's name for it lies in the SD folder, when
// the call had one): read-only folders and files, a missing folder, a folder in the file's place, a
// full disk; otherwise strerror's text.
std::string failure_reason(int error, const std::optional<std::filesystem::path>& file);

// Receives every failure that is not expected, while it lives. One listener at a time: a newer one
// takes over, and after it ends no one listens. Called inside the game's file call, so it should
// only take note.
class FileFailureListener {
public:
    explicit FileFailureListener(std::function<void(const FileFailure&)> listener);
    ~FileFailureListener();
    FileFailureListener(const FileFailureListener&) = delete;
    FileFailureListener& operator=(const FileFailureListener&) = delete;

private:
    friend void file_call_failed(FileCall call, const char* mode, const char* game_path, int error);

    std::function<void(const FileFailure&)> listener_;
};

// Called by the SD folder's calls after one failed with `error` (errno is kept): tells the listener
// unless the failure is expected. `mode` is the open mode, `game_path` the game's name for the file
// (both null where the call has none).
void file_call_failed(FileCall call, const char* mode, const char* game_path, int error);

}  // namespace platform
