// A fresh empty folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

// Makes a uniquely named folder on construction and deletes the whole tree on destruction, so a
// path taken from it is good only while the object lives. Names given to operator/, read and write
// are resolved against that folder. Copying is deleted because two owners would both remove the
// same tree.
class ScratchFolder {
public:
    // Under `parent`, by default the system's temporary folder.
    explicit ScratchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / "tesseravoltix-test-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so path_ can be set only after it returns.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        // With an error_code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::string read(const std::filesystem::path& name) const
    {
        // A file that cannot be opened reads as "", the same as an empty one.
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::filesystem::path& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};
