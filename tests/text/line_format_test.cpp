// Lines formatted as vsnprintf formats them, whether put together directly or through it.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "text/line_format.hpp"

namespace {

// The line and what was returned, from format_line and from vsnprintf on the same arguments.
struct Both {
    // Filled by position in formatted(): both strings first, then both return values.
    std::string ours, printf;
    int ours_returned, printf_returned;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The attribute lets the compiler check each call's arguments against its format, which is
// parameter 1, with the arguments starting at 2.
[[gnu::format(printf, 1, 2)]] Both formatted(const char* format, ...)
{
    // Both buffers have the same size, so both sides have to cut a long line at the same byte.
    char ours[platform::line_buffer_size];
    char theirs[platform::line_buffer_size];
    std::va_list arguments, copy;
    va_start(arguments, format);
    // The copy is made before format_line runs, since a va_list that a callee has read from cannot
    // be read again from the start.
    va_copy(copy, arguments);
    const int ours_returned = platform::format_line(ours, format, arguments);
    const int printf_returned = std::vsnprintf(theirs, sizeof theirs, format, copy);
    va_end(copy);
    va_end(arguments);
    return {ours, theirs, ours_returned, printf_returned};
}
#pragma GCC diagnostic pop

TEST(FormatLine, GivesWhatVsnprintfGives)
{
    const std::string long_name(300, 'n');
    const std::string almost(250, 'a');
    const Both cases[] = {
        formatted("%s", ""),
        formatted("TESSERAVOLTIX"),
        formatted("v%s", "1.0"),
        formatted("%s and %s%%", "this", "that"),
        formatted("100%%"),
        formatted("%s", long_name.c_str()),
        formatted("%s-%s", almost.c_str(), "cut in the middle"),
        formatted("SOLVE %d MORE PICTURES TO UNLOCK!", 5),  // through vsnprintf
        formatted("%s %02d", "STAGE", 7),
    };
    for (const Both& each : cases) {
        EXPECT_EQ(each.ours, each.printf);
        // vsnprintf returns the length of the uncut line: 300 for the long name, and 250 + 1 + 17
        // = 268 for the joined one.
        EXPECT_EQ(each.ours_returned, each.printf_returned) << each.printf;
    }
}

}  // namespace
