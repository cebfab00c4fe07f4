// A long input script of real play, made by playing it through the game in-process: pictures opened
// page after page, previews held, columns dragged about, each board solved, back to the menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/input_script.hpp"

namespace bench {

struct ScriptedPlay {
    platform::InputScript script;             // exactly the requested frames, with its seed line
    std::vector<std::uint8_t> progress_file;  // the progress file the game had written by its end
    int pictures_solved = 0;
};

ScriptedPlay make_scripted_play(std::size_t frame_count, std::uint32_t seed);

}  // namespace bench
