// Reads the readable picture files of assets/pictures into 15 x 15 tables of colour indices.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures {

constexpr int kSide = 15;
constexpr int kCells = kSide * kSide;
constexpr int kPictureCount = 84;
constexpr int kColourCount = 420;

struct Picture {
    int index = -1;                             // 0..83
    std::string description;                    // the free text before the "picture" line
    std::array<std::uint16_t, kCells> cells{};  // row-major colour indices
};

// A file that breaks the format; what() reads "FILE:LINE: what is wrong".
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Picture parse_picture(const std::string& text, const std::string& file_name);
Picture read_picture(const std::filesystem::path& file);

// Reads every *.txt of a folder and checks that pictures 0..83 are each there once.
// The result is indexed by picture number.
std::vector<Picture> read_picture_folder(const std::filesystem::path& folder);
std::vector<Picture> read_picture_files(const std::vector<std::filesystem::path>& files);

}  // namespace pictures
