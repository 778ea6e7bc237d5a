/*
 * Runs a table of texts through WordWrapper::wrap and compares the lines it returns with the
 * expected ones. The measure handed to wrap counts characters, so no font takes part in the
 * result, and a failing case prints its text.
 */
#include "report/WordWrapper.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

struct WrapCase {
    const char* text;
    // Zero is a width to handle too: each character is then expected on its own line.
    int width;
    // An empty string expects a blank line, as between the two breaks of "a\n\nb"; the break that
    // ends "a\r\n" adds none.
    QStringList lines;
};

TEST(WordWrapperTest, BreaksAsAnEditControlWithWordWrap)
{
    // One pixel a character, so widths read as character counts.
    const WrapCase cases[] = {
        {"hello", 10, {"hello"}},
        {"hello world", 10, {"hello", "world"}},
        {"hello world", 11, {"hello world"}},
        {"one two three four", 10, {"one two", "three four"}},
        {"abcdefghijklmnop", 10, {"abcdefghij", "klmnop"}},
        {"aa bbbbbbbbbbbbbb", 10, {"aa", "bbbbbbbbbb", "bbbb"}},
        {"word   spaced", 10, {"word", "spaced"}},
        {"a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
        {"a\n\nb", 10, {"a", "", "b"}},
        {"a\r\n", 10, {"a"}},
        {"abc", 0, {"a", "b", "c"}},
        {"  lead in", 5, {"  lea", "d in"}},
    };
    const WordWrapper::Measure measure = [](QStringView text) { return static_cast<int>(text.size()); };
    for (const WrapCase& c : cases)
        EXPECT_EQ(WordWrapper::wrap(QString::fromLatin1(c.text), c.width, measure), c.lines) << c.text;
}

} // namespace
} // namespace bexa
