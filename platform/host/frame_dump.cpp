// Writing the dumped frames, and what ends the dump.
#include "host/frame_dump.hpp"

#include <cstdio>
#include <exception>

#include "host/canvas_png.hpp"
#include "host/dump_folder.hpp"

namespace platform {

// Writes the listed frames as PNG files, encoding only when the canvas revision differs from the
// one last encoded, and keeps the first error in failure_, which makes writes() refuse every later
// pass.
std::string dump_file_name(std::uint64_t pass)
{
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(pass));
    return name;
}

FrameDump::FrameDump(std::filesystem::path folder, FrameList frames)
    : folder_(std::move(folder)), frames_(std::move(frames))
{
    make_dump_folder(folder_);
}

void FrameDump::write(std::uint64_t pass, const HandheldCanvas& handheld)
{
    if (!writes(pass)) return;
    const auto file = folder_ / dump_file_name(pass);
    try {
        if (encoded_revision_ != handheld.revision()) {
            // Cleared before encoding, so that if encode throws, no revision is left claiming to
            // match the encoder's bytes.
            encoded_revision_.reset();
            encoder_.encode(colour_words_of(handheld.canvas()));
            encoded_revision_ = handheld.revision();
        }
        write_png_file(file, encoder_.last_file());
    } catch (const std::exception& error) {
        failure_ = "cannot write the frame " + file.string() + ": " + error.what();
    }
}

}  // namespace platform
