// Reading the command line against the option rows, and the rows written out as help.
#include "host/option_table.hpp"

#include <algorithm>

#include "host/button_names.hpp"
#include "host/decimal.hpp"
#include "host/frame_list.hpp"
#include "host/options.hpp"

namespace platform {
namespace {

// One option and its value as they stand on the command line.
struct Argument {
    // Both views point into the argument text itself, so they hold only as long as the arguments
    // do.
    std::string_view name;                  // with the dashes, without "=value"
    std::optional<std::string_view> value;  // given after '='
};

// Walks the arguments once with a single cursor that both reading methods move. A value must be
// asked for right after its option, before the next next_option(), or the value would itself be
// read as an option.
class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const char* const> arguments) : arguments_(arguments) {}

    bool done() const { return next_ >= arguments_.size(); }

    // Needs done() to be false, since it reads the next argument without a check of its own.
    Argument next_option()
    {
        const std::string_view text = arguments_[next_++];
        if (!text.starts_with("--")) throw UsageError("unexpected argument '" + std::string(text) + "'");
        // Only the first '=' splits, so "--input=a=b" gives the value "a=b". "--input=" gives an
        // empty value, which is not the same as none: value_of then returns it and leaves the next
        // argument alone.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) return {text, std::nullopt};
        return {text.substr(0, equals), text.substr(equals + 1)};
    }

    // The value after '=' or the next argument.
    std::string_view value_of(const Argument& option)
    {
        if (option.value) return *option.value;
        if (done()) throw UsageError(std::string(option.name) + " needs a value");
        // The next argument is taken whatever it looks like, so in "--frames --seed" the text
        // "--seed" becomes the value of --frames and fails the number check.
        return arguments_[next_++];
    }

private:
    std::span<const char* const> arguments_;
    size_t next_ = 0;
};

// Tables are searched in the order given and the first match wins. The pointer leads into the
// caller's rows and ends up in GivenOption::row, so the rows must outlive the options read.
const OptionRow* row_named(std::string_view name, std::span<const std::span<const OptionRow>> tables)
{
    for (const auto table : tables) {
        for (const OptionRow& row : table) {
            if (row.name == name) return &row;
        }
    }
    return nullptr;
}

// Never returning is what lets checked() use the parsed number or the found word straight after
// the test that calls this.
[[noreturn]] void refuse(const OptionRow& row, std::string_view wants, std::string_view value)
{
    throw UsageError(std::string(row.name) + " wants " + std::string(wants) + ", not '" + std::string(value) + "'");
}

// The value checked against its row's kind.
GivenOption checked(const OptionRow& row, std::string_view value)
{
    GivenOption given{&row, std::string(value)};
    switch (row.kind) {
    case ValueKind::flag:
        break;
    case ValueKind::number: {
        const auto number = parse_decimal(value);
        if (!number || *number < row.least || *number > row.most) {
            // A `most` of UINT64_MAX stands for no upper limit and is left out of the message:
            // with `least` 1 and no limit, 0 is answered with "wants a whole number from 1, not
            // '0'".
            const std::string range = row.most == UINT64_MAX
                                          ? std::to_string(row.least)
                                          : std::to_string(row.least) + " to " + std::to_string(row.most);
            refuse(row, "a whole number from " + range, value);
        }
        given.number = *number;
        break;
    }
    case ValueKind::path:
        if (value.empty()) throw UsageError(std::string(row.name) + " needs a value");
        break;
    case ValueKind::frame_list:
        // Parsed only to find mistakes while the option's name is at hand for the message; the
        // list is dropped and the text kept.
        try {
            (void)FrameList::parse(value);
        } catch (const FrameListError& error) {
            throw UsageError(std::string(row.name) + ": " + error.what());
        }
        break;
    case ValueKind::word: {
        const auto word = std::find_if(row.words.begin(), row.words.end(),
                                       [&](std::string_view w) { return same_letters(w, value); });
        if (word == row.words.end()) refuse(row, word_choices(row.words), value);
        // Stored in the row's spelling, so later code can compare it exactly, whatever case the
        // player typed.
        given.value = std::string(*word);
        break;
    }
    }
    return given;
}

// "  --layout NAME" as the help's first column.
std::string synopsis(const OptionRow& row)
{
    std::string text = std::string(row.name);
    if (!row.value_name.empty()) text.append(" ").append(row.value_name);
    return text;
}

// '-' as troff wants it in an option's name.
std::string troff(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // Backslashes are escaped as well as dashes, as troff would otherwise read them as the
        // start of an escape: "--sdmc-card" becomes "\-\-sdmc\-card".
        if (c == '-' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::vector<GivenOption> read_command_line(std::span<const char* const> arguments,
                                           std::span<const std::span<const OptionRow>> tables)
{
    std::vector<GivenOption> given;
    ArgumentReader reader(arguments);
    while (!reader.done()) {
        const Argument option = reader.next_option();
        const OptionRow* row = row_named(option.name, tables);
        if (row == nullptr) throw UsageError("unknown option '" + std::string(option.name) + "'");
        if (row->kind == ValueKind::flag && option.value) {
            throw UsageError(std::string(option.name) + " takes no value");
        }
        // A flag gets an empty value without asking the reader, which would swallow the argument
        // after it.
        given.push_back(checked(*row, row->kind == ValueKind::flag ? std::string_view() : reader.value_of(option)));
        // What follows such an option is not even checked, so an unknown option after --help
        // raises no error; one before it still does.
        if (row->ends_reading) break;
    }
    return given;
}

std::string word_choices(std::span<const std::string_view> words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The last word is joined with "or", the others with commas: three words give "a, b or c",
        // two "a or b", and a single word stands alone.
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

std::string options_help(std::span<const OptionRow> rows)
{
    constexpr std::size_t help_column = 22;
    const std::string indent(help_column, ' ');
    std::string text;
    for (const OptionRow& row : rows) {
        if (!row.listed) continue;
        std::string line = "  " + synopsis(row);
        // Pads to the help column while at least two spaces fit: "  --input FILE" is 14 long and
        // gets 8. A longer synopsis gets just two spaces, and its help starts further right than
        // the lines below it.
        line += line.size() + 2 <= help_column ? std::string(help_column - line.size(), ' ') : std::string("  ");
        std::string_view help = row.help;
        // Writes every help line but the last, which goes out after the loop. Only the first line
        // carries the synopsis; after it `line` is the bare indent.
        for (auto newline = help.find('\n'); newline != std::string_view::npos; newline = help.find('\n')) {
            text += line + std::string(help.substr(0, newline)) + '\n';
            help.remove_prefix(newline + 1);
            line = indent;
        }
        text += line + std::string(help);
        if (!row.default_text.empty()) text += "\n" + indent + "(default: " + std::string(row.default_text) + ")";
        text += '\n';
    }
    return text;
}

std::string options_manual(std::span<const OptionRow> rows)
{
    std::string text;
    for (const OptionRow& row : rows) {
        if (!row.listed) continue;
        text += ".TP\n";
        if (row.value_name.empty()) {
            text += ".B " + troff(row.name) + "\n";
        } else {
            // .BI sets its arguments in bold and italic by turns with no space between them, so
            // the space before the value's name sits inside the quotes.
            text += ".BI " + troff(row.name) + " \" " + std::string(row.value_name) + "\"\n";
        }
        std::string help(row.help);
        std::replace(help.begin(), help.end(), '\n', ' ');
        text += troff(help);
        if (!row.default_text.empty()) text += " (default: " + troff(row.default_text) + ")";
        text += "\n";
    }
    return text;
}

}  // namespace platform
