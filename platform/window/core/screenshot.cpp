// Naming, claiming and writing screenshot files.
#include "window/core/screenshot.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "host/canvas_png.hpp"
#include "host/host_error.hpp"
#include "system/folder.hpp"

namespace platform {
namespace {

// Turns a moment into a file name, reserves that name by creating an empty file, then has the
// canvas written into it. The order in save_screenshot matters: the folder must exist before a
// name can be claimed in it, and the claim comes before the PNG so that two screenshots in one
// second get different files. Failures in these steps reach the caller as HostError.
constexpr int most_tries = 10000;

std::filesystem::path numbered(const std::filesystem::path& folder, std::string_view stem, int number)
{
    std::string name(stem);
    // The first try is the bare stem, so the second file of the same second ends in "-2".
    if (number > 1) name.append("-").append(std::to_string(number));
    return folder / (name + ".png");
}

void make_screenshot_folder(const std::filesystem::path& folder)
{
    const std::error_code error = make_folder(folder);
    if (!error) return;
    throw HostError("cannot make the screenshot folder " + folder.string() + ": " + error.message());
}

}  // namespace

std::string screenshot_stem(const std::tm& local_time)
{
    char stem[64];
    std::strftime(stem, sizeof stem, "tesseravoltix-%Y-%m-%d_%H-%M-%S", &local_time);
    return stem;
}

std::filesystem::path claim_screenshot_file(const std::filesystem::path& folder, std::string_view stem)
{
    for (int number = 1; number <= most_tries; ++number) {
        const auto file = numbered(folder, stem, number);
        // "x": created here, or refused when the name is taken.
        if (std::FILE* claimed = std::fopen(file.c_str(), "wbx")) {
            // The empty file left behind is what holds the name until the picture is written.
            std::fclose(claimed);
            return file;
        }
        // Only a taken name is worth another number; a full disk or a refused folder would fail
        // the same way each time.
        if (errno != EEXIST) throw HostError("cannot write " + file.string() + ": " + std::strerror(errno));
    }
    throw HostError("every screenshot name for " + std::string(stem) + " in " + folder.string() + " is taken");
}

std::filesystem::path save_screenshot(const std::filesystem::path& folder, const Canvas& handheld, std::time_t when,
                                      PngEncoder& encoder)
{
    make_screenshot_folder(folder);
    std::tm local_time{};
    localtime_r(&when, &local_time);
    const auto file = claim_screenshot_file(folder, screenshot_stem(local_time));
    try {
        write_canvas_png(file, handheld, encoder);  // removes what it could not write whole
    } catch (const PngError& error) {
        // Callers then have one exception type to handle.
        throw HostError(error.what());
    }
    return file;
}

}  // namespace platform
