// The game's temporary files in the SD folder. On the handheld one game at a time uses the card,
// so the game names its temporary file plainly ("/NAME.tmp"). Here two games may share a folder
// and a kill may leave a file behind, so each run keeps its temporary files under names of its
// own, and takes over what earlier runs left.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// True for a game path whose name ends in ".tmp": the temporary file of the file without it.
bool is_temp_name(std::string_view game_path);

// Where this run keeps the temporary file of `file` (the host file it belongs to, its links
// followed): beside it, named "FILE.tmp-PID" after this process. The first time in a run,
// what dead runs left there is taken over, as the handheld's one temporary file would still
// be there: the newest of their regular files becomes this run's, the others (and links of
// such names, the links only) are removed; anything else is left alone. Where `file` is missing,
// a whole copy of the progress (162 bytes of 0 and 1) is taken first, whatever pid its name
// bears: it is the only copy a save stopped between its remove and its rename leaves, and the
// folder's lock keeps any other game away.
std::filesystem::path temp_file_of(const std::filesystem::path& file);

// A new run in a new folder: the folders whose leftovers were taken over are forgotten.
void forget_temp_files();

}  // namespace platform
