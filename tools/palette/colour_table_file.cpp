/*
 * Turns a text file of hexadecimal colours into one flat table, row after row. Blank lines and
 * lines starting with # are skipped but still counted, so an error names the line an editor shows.
 * A wrong count or spelling throws, so a returned table has been filled completely.
 */
#include "colour_table_file.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace palette {

std::array<std::uint32_t, kColours> read_colour_table(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::array<std::uint32_t, kColours> table{};
    std::string line;
    int line_number = 0;
    int row = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(file.string() + ":" + std::to_string(line_number) + ": " + what);
        };
        // Checked before any word is stored, so a 21st row cannot write past the table.
        if (row == kRows) fail("more than 20 rows");
        std::istringstream words(line);
        std::string word;
        int column = 0;
        while (words >> word) {
            if (column == kColumns) fail("more than 21 colours in a row");
            // With exactly six hex digits ensured, stoul meets no sign or 0x prefix and cannot
            // overflow.
            if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                fail("a colour is written RRGGBB, not \"" + word + "\"");
            table[row * kColumns + column] = static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
            ++column;
        }
        if (column != kColumns) fail("a row has 21 colours");
        ++row;
    }
    if (row != kRows) throw std::runtime_error(file.string() + ": 20 rows expected");
    return table;
}

}  // namespace palette
