// One game per SD folder: a lock file in the folder, held (flock) from start-up to the end of the
// run. The kernel lets go of it when the process ends, however it ends, so a kill never leaves the
// folder locked; a game that ends normally also removes the file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

inline constexpr const char* sdmc_lock_file_name = "TESSERAVOLTIX_2DS.lock";

// Another game holds the folder, or its lock file is something else than a file.
class SdmcLockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdmcLock {
public:
    // Takes the lock of `folder`. Throws SdmcLockError "the SD folder DIR is in use by another
    // TESSERAVOLTIX (pid N)" when another game holds it. A folder where no file can be made (a
    // read-only card) or a file system without locks is played without the lock: no game can
    // write there, or none could tell.
    explicit SdmcLock(const std::filesystem::path& folder);
    ~SdmcLock();
    SdmcLock(const SdmcLock&) = delete;
    SdmcLock& operator=(const SdmcLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace platform
