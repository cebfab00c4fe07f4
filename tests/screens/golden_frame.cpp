// Whole handheld frames compared pixel for pixel with the PNGs kept in tests/golden.
#include "golden_frame.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "host/handheld_canvas.hpp"
#include "image/png_file.hpp"

namespace golden {
namespace {

// Puts the two screens together into one handheld frame, turns it into RGBA bytes and compares it
// with the stored PNG of the same name. In update mode the frame is written as the new PNG instead
// and nothing is compared. Both images are read back through word_at as words with red in the top
// byte, the order put_word takes apart, so equal words mean equal pixels, alpha included. The two
// output pictures are written only after the whole frame has been compared and a difference was
// found.
const std::filesystem::path golden_folder = GOLDEN_DIR;
const std::filesystem::path output_folder = GOLDEN_OUTPUT_DIR;

bool updating()
{
    const char* value = std::getenv(update_variable);
    // The null test must come first, since a string_view cannot be built from a null pointer. Only
    // the exact text "1" counts: "true" or "01" still compares.
    return value != nullptr && std::string_view(value) == "1";
}

std::uint32_t word_at(const platform::RgbaImage& image, int x, int y)
{
    // The cast makes the whole index size_t arithmetic. Pixel (2, 1) of an image 400 wide starts
    // at byte 4 * (400 + 2) = 1608.
    const std::uint8_t* p = &image.bytes[4 * (static_cast<std::size_t>(y) * image.width + x)];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void put_word(platform::RgbaImage& image, int x, int y, std::uint32_t word)
{
    std::uint8_t* p = &image.bytes[4 * (static_cast<std::size_t>(y) * image.width + x)];
    p[0] = std::uint8_t(word >> 24);
    p[1] = std::uint8_t(word >> 16);
    p[2] = std::uint8_t(word >> 8);
    p[3] = std::uint8_t(word);
}

platform::RgbaImage image_of(const platform::Canvas& canvas)
{
    platform::RgbaImage image{canvas.width, canvas.height,
                              std::vector<std::uint8_t>(std::size_t(canvas.width) * canvas.height * 4)};
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) put_word(image, x, y, canvas.at(x, y));
    return image;
}

// The expected frame dimmed to grey, with every differing pixel in full red.
std::uint32_t difference_pixel(std::uint32_t expected, bool differs)
{
    if (differs) return 0xFF0000FF;
    // Dividing the sum of three channels by 12 is their average divided by 4. White gives 765 / 12
    // = 63, so the grey stays dark beside the red and fits in one byte.
    const std::uint32_t grey = (((expected >> 24) & 0xFF) + ((expected >> 16) & 0xFF) + ((expected >> 8) & 0xFF)) / 12;
    return (grey << 24) | (grey << 16) | (grey << 8) | 0xFF;
}

std::string describe(int x, int y, std::uint32_t actual, std::uint32_t expected)
{
    char text[64];
    // The longest result, with two 11-character coordinates, takes 59 characters and the
    // terminator, so 64 bytes hold it.
    std::snprintf(text, sizeof text, "(%d, %d) is 0x%08X, golden 0x%08X", x, y, actual, expected);
    return text;
}

}  // namespace

testing::AssertionResult matches_golden(const platform::Canvas& top, const platform::Canvas& bottom,
                                        const std::string& name)
{
    platform::HandheldCanvas handheld;
    handheld.compose(top, bottom);
    const platform::RgbaImage actual = image_of(handheld.canvas());
    const std::filesystem::path golden_file = golden_folder / (name + ".png");

    // This comes before the existence test, so that update mode can create a golden file that is
    // not there yet.
    if (updating()) {
        platform::write_png(golden_file, actual);
        std::printf("wrote %s\n", golden_file.c_str());
        return testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(golden_file))
        return testing::AssertionFailure()
               << golden_file << " is missing; make it with " << update_variable << "=1 ctest -R Golden";

    const platform::RgbaImage expected = platform::read_png(golden_file);
    // The sizes must agree before the loop, which uses the frame's coordinates to index both
    // images.
    if (expected.width != actual.width || expected.height != actual.height)
        return testing::AssertionFailure() << golden_file << " is " << expected.width << " x " << expected.height
                                           << ", the frame " << actual.width << " x " << actual.height;

    // The copy only supplies the right size; the loop overwrites each of its pixels.
    platform::RgbaImage difference = actual;
    long differing = 0;
    std::string first;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const std::uint32_t want = word_at(expected, x, y);
            const std::uint32_t got = word_at(actual, x, y);
            put_word(difference, x, y, difference_pixel(want, want != got));
            // The counter is raised only for a differing pixel, and its old value 0 marks the
            // first one in row order.
            if (want != got && differing++ == 0) first = describe(x, y, got, want);
        }
    if (differing == 0) return testing::AssertionSuccess();

    // Does nothing when the folder is already there; without it the two writes below could have no
    // folder to go to.
    std::filesystem::create_directories(output_folder);
    const std::filesystem::path actual_file = output_folder / (name + "-actual.png");
    const std::filesystem::path difference_file = output_folder / (name + "-difference.png");
    platform::write_png(actual_file, actual);
    platform::write_png(difference_file, difference);
    return testing::AssertionFailure() << differing << " pixels differ from " << golden_file << "; first: " << first
                                       << "\n  this frame: " << actual_file
                                       << "\n  differences in red: " << difference_file
                                       << "\n  if the change is intended: " << update_variable << "=1 ctest -R Golden";
}

}  // namespace golden
