// The gamepads SDL finds, opened as they are plugged in and closed as they go; the community
// mapping files read first (gamecontrollerdb.txt in the config folder, then the one named in
// SDL_GAMECONTROLLERCONFIG_FILE), each only when it is a regular file of at most 1 MiB.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "system/regular_file.hpp"
#include "window/gamepad_mapping.hpp"

namespace platform {

struct OpenedPad {
    SDL_JoystickID id;
    FaceButtons face;
    std::string name;  // as SDL names it, "unnamed" when it does not
};

class Gamepads {
public:
    // Starts SDL's game controller support (after the video) and reads the mapping files.
    // Without that support there are no pads, which `messages` says.
    Gamepads(const std::optional<std::filesystem::path>& config_folder, std::ostream& messages);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Opens the pad at that device index (from SDL_CONTROLLERDEVICEADDED); none when it is no game
    // controller, cannot be opened, or is open already.
    std::optional<OpenedPad> open(int device_index);
    // Every game controller plugged in now that is not open yet.
    std::vector<OpenedPad> open_all();
    // Closes a pad that was pulled out (from SDL_CONTROLLERDEVICEREMOVED).
    void close(SDL_JoystickID id);

private:
    void read_mappings(const std::filesystem::path& file);

    std::ostream& messages_;
    bool running_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

inline constexpr const char* gamepad_mapping_file_name = "gamecontrollerdb.txt";
// A pad's mapping is one line of a few hundred bytes: this holds thousands.
inline constexpr std::size_t max_mapping_file_bytes = mebibyte;

}  // namespace platform
