/*
 * Feeds TextPart::Choose a table of message lines and checks the charset and transfer encoding it
 * picks. Each row turns on the bytes used, the charset asked for or the line length.
 */
#include "mail/TextPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bexa {
namespace {

struct TextPartCase {
    const char* name;
    std::vector<std::string> lines;
    bool latin1;
    const char* charset;
    bool quotedPrintable;
};

TEST(TextPart, ChosenFromTheBytes)
{
    // A leading dot is doubled in SMTP, so a line of kMaxLine characters that starts with one
    // needs the same treatment as a line one character longer.
    const std::string longest(TextPart::kMaxLine, 'x');
    const TextPartCase cases[] = {
        {"ascii", {"Invoice", "Total 5.00"}, false, "us-ascii", false},
        {"ascii asked as iso-8859-1", {"Invoice"}, true, "iso-8859-1", true},
        {"latin-1 letters", {"Caf\xE9"}, false, "iso-8859-1", true},
        {"euro sign", {"Caf\xE9", "100 \x80"}, false, "windows-1252", true},
        {"curly quotes asked as iso-8859-1", {"\x93quoted\x94"}, true, "windows-1252", true},
        {"longest line", {longest}, false, "us-ascii", false},
        {"one character more", {longest + "x"}, false, "us-ascii", true},
        {"longest line with a dot to double", {"." + longest.substr(1)}, false, "us-ascii", true},
    };
    for (const auto& c : cases) {
        const TextPart part = TextPart::Choose(c.lines, c.latin1);
        EXPECT_EQ(part.charset, c.charset) << c.name;
        EXPECT_EQ(part.quotedPrintable, c.quotedPrintable) << c.name;
    }
}

} // namespace
} // namespace bexa
