#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// How the message text travels, chosen from its bytes: the character set it is labelled
// with and whether it goes quoted-printable. Text with bytes 0x80-0x9F is Windows-1252,
// other 8-bit text ISO-8859-1; the client never learns of 8BITMIME (it greets with HELO),
// so 8-bit text and lines too long for SMTP go quoted-printable.
struct TextPart {
    std::string charset = "us-ascii";
    bool quotedPrintable = false;

    // lines: the text in Windows-1252; latin1: the caller asks for ISO-8859-1 and
    // quoted-printable whatever the text holds.
    static TextPart Choose(const std::vector<std::string>& lines, bool latin1);

    // The longest text line SMTP carries, after a leading "." is doubled.
    static constexpr std::size_t kMaxLine = 998;
};

} // namespace bexa
