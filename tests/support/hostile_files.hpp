// What a player's config file may turn out to be besides a regular file of a sane size: each
// maker puts one at a path, with what the message about it says.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct HostileFile {
    const char* what;
    std::function<void(const std::filesystem::path& file)> make;
    std::string message;
};

// `too_large` bytes make a file past the reader's cap, which messages call `cap_words`.
inline std::vector<HostileFile> hostile_files(std::uintmax_t too_large, const std::string& cap_words)
{
    return {
        {"a FIFO", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "is a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "is a device, not a regular file"},
        {"a link to nothing",
         [](const auto& file) { std::filesystem::create_symlink(file.parent_path() / "target", file); },
         "it is a link to nothing"},
        {"a link loop", [](const auto& file) { std::filesystem::create_symlink(file, file); },
         "Too many levels of symbolic links"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
         "is a folder, not a regular file"},
        {"too large",
         [too_large](const auto& file) {
             std::ofstream{file};
             std::filesystem::resize_file(file, too_large);
         },
         "is larger than " + cap_words},
    };
}
