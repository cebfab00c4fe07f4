// Escaping and cutting offending text for messages.
#include "system/quoted_text.hpp"

namespace platform {
namespace {

// Other bytes become two hex digits, high half first: 0x1B gives digits[1] and digits[11], so
// \x1b. The backslash is doubled so that an escape in the output cannot be confused with the same
// characters in the text.
std::string escaped_byte(unsigned char byte)
{
    switch (byte) {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case '\\':
        return "\\\\";
    default:
        break;
    }
    constexpr char digits[] = "0123456789abcdef";
    return {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
}

// The length of the well-formed UTF-8 character at the start of `text` that is neither a C1
// control (U+0080..U+009F) nor the invisible byte-order mark (U+FEFF), or 0.
std::size_t printable_utf8_length(std::string_view text)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // Needs a non-empty `text`; quoted_text calls it only with a byte at the front.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned int code = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (text.size() < length) return 0;
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 0x29 gives 0xE9.
        code = (code << 6) | (byte(at) & 0x3F);
    }
    // Indexed by length, the least code that needs that many bytes: E0 80 80 decodes to 0, below
    // 0x800, and is refused.
    const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool well_formed = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    constexpr unsigned int byte_order_mark = 0xFEFF;
    return well_formed && code > 0x9F && code != byte_order_mark ? length : 0;
}

}  // namespace

// An escape counts as one character though it takes up to four bytes, so the result holds at most
// 4 * `most` + 3 bytes.
std::string quoted_text(std::string_view text, std::size_t most)
{
    std::string out;
    std::size_t characters = 0;
    while (!text.empty() && characters < most) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t taken = 1;
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += text.front();
        } else if (const std::size_t length = byte >= 0x80 ? printable_utf8_length(text) : 0; length > 0) {
            out.append(text.substr(0, length));
            taken = length;
        } else {
            // Only one byte is consumed, so decoding resumes at the next: E2 28 gives \xe2 and
            // then a plain parenthesis.
            out += escaped_byte(byte);
        }
        text.remove_prefix(taken);
        ++characters;
    }
    // Text of exactly `most` characters is used up by now and gets no dots.
    if (!text.empty()) out += "...";
    return out;
}

}  // namespace platform
