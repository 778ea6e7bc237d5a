/*
 * Checks how header fields are folded and how text, display names and parameters are made fit for
 * a header. Each test is a table of inputs and exact results, with the case name printed on
 * failure. Input differs by method: the 8-bit text and display names here are Windows-1252, while
 * the parameter values are UTF-8.
 */
#include "mail/MimeHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bexa {
namespace {

using Lines = std::vector<std::string>;

struct FoldCase {
    const char* name;
    std::string field;
    Lines lines;
};

TEST(MimeHeader, FoldCutsAtBlanksOutsideQuotes)
{
    // The label takes 10 characters, so the whole field would have 103. The cut comes after the 60
    // letters, at 70, and the blank moves to the next line, where it marks a continuation.
    const std::string words = "Subject:  " + std::string(60, 'a') + " " + std::string(30, 'b') + " c";
    const std::string quoted = "To:       \"" + std::string(40, 'n') + " " + std::string(40, 'm') + "\" <x@example.org>";
    const std::string unbroken = "Subject:  " + std::string(100, 'z');
    const FoldCase cases[] = {
        {"short field", "Subject:  Invoice 1001", {"Subject:  Invoice 1001"}},
        {"long field", words, {"Subject:  " + std::string(60, 'a'), " " + std::string(30, 'b') + " c"}},
        {"blanks inside quotes stay", quoted,
         {"To:       \"" + std::string(40, 'n') + " " + std::string(40, 'm') + "\"", " <x@example.org>"}},
        {"a word longer than a line stays whole", unbroken, {unbroken}},
        {"the label keeps its first word", "Subject:  " + std::string(80, 'w') + " end",
         {"Subject:  " + std::string(80, 'w'), " end"}},
        {"no line of blanks alone", "Subject:  " + std::string(75, 'q') + "      ",
         {"Subject:  " + std::string(75, 'q') + "      "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeHeader::Fold(c.field), c.lines) << c.name;
}

struct TextCase {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(MimeHeader, PlainTextStaysEncodedWordsOtherwise)
{
    // A line break left in the text would begin a header field of its own, here a Bcc. Plain text
    // holding "=?" is encoded too, so that a mail reader does not try to decode it.
    const TextCase cases[] = {
        {"ascii", "Invoice 1001", "Invoice 1001"},
        {"control characters become blanks", "a\r\nBcc: b", "a  Bcc: b"},
        {"windows-1252 as UTF-8", "M\xE4rz \x80", "=?utf-8?B?TcOkcnog4oKs?="},
        {"what looks like an encoded word", "=?x?", "=?utf-8?B?PT94Pw==?="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeHeader::Unstructured(c.text), c.expected) << c.name;

    // Long text: words of at most 75 characters that end on whole characters.
    const std::string long8bit(100, '\xE4');
    // 100 characters become 200 bytes of UTF-8. The frame of a word takes 12 of its 75 characters,
    // which leaves room for 60 of Base64, or 45 bytes: 22 whole characters of two bytes.
    const std::string words = MimeHeader::Unstructured(long8bit);
    std::size_t start = 0;
    while (start < words.size()) {
        // The last word has no blank after it; find then returns npos and min turns that into the
        // end of the text.
        const std::size_t end = std::min(words.find(' ', start), words.size());
        const std::string word = words.substr(start, end - start);
        EXPECT_LE(word.size(), 75u) << word;
        EXPECT_TRUE(word.starts_with("=?utf-8?B?") && word.ends_with("?=")) << word;
        start = end + 1;
    }
}

TEST(MimeHeader, DisplayNames)
{
    // An unquoted comma would split the name into two entries of an address list.
    const TextCase cases[] = {
        {"plain", "Bexa Sales", "Bexa Sales"},
        {"specials are quoted", "Smith, John", "\"Smith, John\""},
        {"quotes are escaped", "The \"Best\"", "\"The \\\"Best\\\"\""},
        {"8-bit becomes encoded words", "J\xFCrgen", "=?utf-8?B?SsO8cmdlbg==?="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeHeader::DisplayName(c.text), c.expected) << c.name;
}

TEST(MimeHeader, Parameters)
{
    const TextCase cases[] = {
        {"ascii", "Invoice 1001.pdf", "filename=\"Invoice 1001.pdf\""},
        {"utf-8 is %-escaped", "R\xC3\xA4 \xE2\x82\xAC.pdf", "filename*=utf-8''R%C3%A4%20%E2%82%AC.pdf"},
        {"a quote in an 8-bit name", "\xC3\xA4\"", "filename*=utf-8''%C3%A4%22"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeHeader::Parameter("filename", c.text), c.expected) << c.name;
}

} // namespace
} // namespace bexa
