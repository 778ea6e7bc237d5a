/*
 * Scans every byte of the text, then derives the label and the transfer form from three flags.
 */
#include "mail/TextPart.h"

namespace bexa {

TextPart TextPart::Choose(const std::vector<std::string>& lines, bool latin1)
{
    bool windowsOnly = false;
    bool eightBit = false;
    bool tooLong = false;
    for (const auto& line : lines) {
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            eightBit = eightBit || byte >= 0x80;
            windowsOnly = windowsOnly || (byte >= 0x80 && byte <= 0x9F);
        }
        // A line of 998 characters that starts with "." counts as 999, too long.
        tooLong = tooLong || line.size() + (line.starts_with('.') ? 1 : 0) > kMaxLine;
    }
    TextPart part;
    // Tested first, since such bytes set eightBit too.
    if (windowsOnly)
        part.charset = "windows-1252";
    else if (eightBit || latin1)
        part.charset = "iso-8859-1";
    part.quotedPrintable = part.charset != "us-ascii" || tooLong;
    return part;
}

} // namespace bexa
