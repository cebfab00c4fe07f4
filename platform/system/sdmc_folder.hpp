// Where the SD folder lives on this computer, and making it ready before the game starts.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace platform {

class SdmcFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// $XDG_DATA_HOME/tesseravoltix/sdmc, or ~/.local/share/tesseravoltix/sdmc when XDG_DATA_HOME is
// unset, empty or relative. Either argument may be null. Throws when there is no home either.
std::filesystem::path default_sdmc_folder(const char* xdg_data_home, const char* home);
// The same, from this process's environment.
std::filesystem::path default_sdmc_folder();

// Creates the folder (and its parents) when missing. Throws when it is a file or cannot be made.
void prepare_sdmc_folder(const std::filesystem::path& folder);

}  // namespace platform
