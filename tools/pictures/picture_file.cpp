/*
 * Parses picture files made of free text, a "picture N" line, a legend of characters, a "rows"
 * line and 15 rows of 15 characters. One Parser handles one text, its three readers sharing a
 * stream and line counter, and each legend character in the rows becomes a colour index. The
 * folder reader collects paths for the list reader, which files each result under its own number
 * and insists on a full set. Breaches of the format throw PictureError.
 */
#include "picture_file.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace pictures {
namespace {

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Accepts the text only if the number uses all of it: "12a" stops early and fails, as do an empty
// text, a leading space and a plus sign.
bool parse_int(const std::string& s, int& out)
{
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Good for one run, since reading uses up the stream and the description and legend build up in
// the fields.
class Parser {
public:
    Parser(const std::string& text, std::string file_name) : in_(text), file_(std::move(file_name)) {}

    Picture run()
    {
        // The order is fixed: each reader starts at the line where the one before stopped, and the
        // rows need the complete legend.
        read_description();
        read_legend();
        read_rows();
        return picture_;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw PictureError(file_ + ":" + std::to_string(line_number_) + ": " + what);
    }

    // Counts every line read, so fail names the latest one. Dropping a final carriage return keeps
    // a row at 15 characters in files with Windows line ends.
    bool next_line(std::string& line)
    {
        if (!std::getline(in_, line)) return false;
        ++line_number_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

    void read_description()
    {
        std::string line;
        while (next_line(line)) {
            const std::string t = trim(line);
            // The word must stand alone or be followed by a space, so "pictures" is still
            // description. A description line starting "picture of" is taken for the index line
            // and fails.
            if (t.rfind("picture", 0) == 0 && (t.size() == 7 || t[7] == ' ')) {
                int index = -1;
                if (!parse_int(trim(t.substr(7)), index) || index < 0 || index >= kPictureCount)
                    fail("the picture line needs an index from 0 to 83");
                picture_.index = index;
                picture_.description = trim(description_);
                return;
            }
            description_ += line + "\n";
        }
        fail("no \"picture N\" line");
    }

    void read_legend()
    {
        std::string line;
        while (next_line(line)) {
            const std::string t = trim(line);
            if (t.empty()) continue;
            if (t == "rows") {
                if (legend_.empty()) fail("the legend is empty");
                return;
            }
            // "c = index  note"
            if (line.size() < 5 || line[1] != ' ' || line[2] != '=' || line[3] != ' ')
                fail("a legend line reads \"c = index\", for example \". = 419\"");
            // The key comes from the untrimmed line, so a space can be a legend character too.
            const char key = line[0];
            std::istringstream rest(line.substr(4));
            std::string number;
            // Only the first word is taken, so a note after the number is ignored: ". = 419  sky"
            // gives 419.
            rest >> number;
            int index = -1;
            if (!parse_int(number, index) || index < 0 || index >= kColourCount)
                fail("colour index must be from 0 to 419");
            if (legend_.count(key)) fail(std::string("character '") + key + "' is in the legend twice");
            legend_[key] = static_cast<std::uint16_t>(index);
        }
        fail("no \"rows\" line after the legend");
    }

    void read_rows()
    {
        std::string line;
        int row = 0;
        // Rows are used untrimmed because spaces may be cells; a blank line among them is
        // therefore a row of the wrong length.
        while (row < kSide) {
            if (!next_line(line)) fail("expected 15 rows, found " + std::to_string(row));
            if (static_cast<int>(line.size()) != kSide)
                fail("a row has 15 characters, this one has " + std::to_string(line.size()));
            for (int column = 0; column < kSide; ++column) {
                const auto found = legend_.find(line[column]);
                if (found == legend_.end()) fail(std::string("character '") + line[column] + "' is not in the legend");
                picture_.cells[row * kSide + column] = found->second;
            }
            ++row;
        }
        while (next_line(line))
            if (!trim(line).empty()) fail("text after the 15 rows");
    }

    std::istringstream in_;
    std::string file_;
    int line_number_ = 0;
    std::string description_;
    std::map<char, std::uint16_t> legend_;
    Picture picture_;
};

}  // namespace

Picture parse_picture(const std::string& text, const std::string& file_name) { return Parser(text, file_name).run(); }

Picture read_picture(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Opened as binary, so carriage returns arrive unchanged and next_line deals with them.
    if (!in) throw PictureError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse_picture(text.str(), file.string());
}

std::vector<Picture> read_picture_files(const std::vector<std::filesystem::path>& files)
{
    std::vector<Picture> by_index(kPictureCount);
    std::vector<std::string> source(kPictureCount);
    for (const auto& file : files) {
        Picture picture = read_picture(file);
        const int index = picture.index;
        // An empty source means the number has not been seen yet; otherwise it names the earlier
        // file for the message.
        if (!source[index].empty())
            throw PictureError(file.string() + ": picture " + std::to_string(index) + " is also in " + source[index]);
        source[index] = file.string();
        by_index[index] = std::move(picture);
    }
    // Duplicates have been refused above, so a gap is all that can still be wrong with the set.
    for (int index = 0; index < kPictureCount; ++index)
        if (source[index].empty()) throw PictureError("picture " + std::to_string(index) + " has no file");
    return by_index;
}

std::vector<Picture> read_picture_folder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same folder report the same first error
    // each time.
    std::sort(files.begin(), files.end());
    return read_picture_files(files);
}

}  // namespace pictures
