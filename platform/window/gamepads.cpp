// Opening and closing SDL game controllers, reading mapping files, telling the player what was found.
#include "window/gamepads.hpp"

#include "system/regular_file.hpp"

namespace platform {
namespace {

const char* face_words(FaceButtons face)
{
    return face == FaceButtons::by_label ? "buttons by their labels" : "buttons by their places";
}

}  // namespace

Gamepads::Gamepads(const std::optional<std::filesystem::path>& config_folder, std::ostream& messages)
    : messages_(messages)
{
    // Nintendo pads report their face buttons by label unless the player says otherwise.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "1");
    // SDL would read SDL_GAMECONTROLLERCONFIG_FILE itself as it starts, whatever it is (a FIFO
    // would stop it for good); it is read below like the config folder's file instead.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        messages_ << "no gamepads: " << SDL_GetError() << '\n';
        return;
    }
    running_ = true;
    if (config_folder) read_mappings(*config_folder / gamepad_mapping_file_name);
    // After ours, so that its mappings win.
    if (const char* file = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file != nullptr && file[0] != '\0') {
        read_mappings(file);
    }
}

Gamepads::~Gamepads()
{
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    if (running_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::read_mappings(const std::filesystem::path& file)
{
    const FileText text = read_regular_file(file, max_mapping_file_bytes);
    if (text.failure == ReadFailure::missing) return;
    if (!text.ok()) {
        messages_ << "cannot read the gamepad mappings in " << file.string() << ": " << text.reason << '\n';
        return;
    }
    SDL_RWops* bytes = SDL_RWFromConstMem(text.text.data(), static_cast<int>(text.text.size()));
    if (bytes == nullptr || SDL_GameControllerAddMappingsFromRW(bytes, 1) < 0) {
        messages_ << "cannot read the gamepad mappings in " << file.string() << ": " << SDL_GetError() << '\n';
    }
}

std::optional<OpenedPad> Gamepads::open(int device_index)
{
    if (!running_ || !SDL_IsGameController(device_index)) return std::nullopt;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (open_.contains(id)) return std::nullopt;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) {
        messages_ << "cannot open a gamepad: " << SDL_GetError() << '\n';
        return std::nullopt;
    }
    open_[id] = controller;
    const bool labels = SDL_GetHintBoolean(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, SDL_TRUE) == SDL_TRUE;
    const FaceButtons face = face_buttons_of(SDL_GameControllerGetType(controller), labels);
    const char* name = SDL_GameControllerName(controller);
    const std::string shown_name = name ? name : "unnamed";
    messages_ << "gamepad: " << shown_name << " (" << face_words(face) << ")\n";
    return OpenedPad{id, face, shown_name};
}

std::vector<OpenedPad> Gamepads::open_all()
{
    std::vector<OpenedPad> opened;
    if (!running_) return opened;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (const auto pad = open(index)) opened.push_back(*pad);
    }
    return opened;
}

void Gamepads::close(SDL_JoystickID id)
{
    const auto found = open_.find(id);
    if (found == open_.end()) return;
    SDL_GameControllerClose(found->second);
    open_.erase(found);
}

}  // namespace platform
