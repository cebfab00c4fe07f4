// Notices when anything in a folder has changed since the last look: a file made, written,
// renamed over another or removed. The web host looks at the SD folder after every pass and copies
// it to the browser's storage when the game has written to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class FolderWatch {
public:
    // Takes the first look: what is there now counts as unchanged.
    explicit FolderWatch(std::filesystem::path folder);

    // Whether the folder's entries differ from the last look; takes a new look.
    bool changed();

private:
    // One entry at the top of the folder: a rename over a file shows as a new file number.
    struct Entry {
        std::string name;
        std::uint64_t file_number = 0;
        std::int64_t size = 0;
        std::int64_t modified_ns = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    void look(std::vector<Entry>& entries) const;

    std::filesystem::path folder_;
    std::vector<Entry> last_;
    std::vector<Entry> current_;
};

}  // namespace platform
