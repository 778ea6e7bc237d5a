/*
 * Pins down the exact lines that the Base64, UU and quoted-printable encoders write, and how they
 * report progress, cancel and refuse an oversized paragraph. Table cases go through Encode, which
 * runs one encoder from a string into fresh Lines. Tests that look at the encoder itself, or at
 * the target after a failure, build the stream, target and encoder in their own scope.
 */
#include "mail/Mime.h"
#include "mail/TBase64.h"
#include "mail/TQuotedPrintable.h"
#include "mail/TUUCode.h"
#include "mail/TextLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace bexa {
namespace {

using Lines = TextLines;

template <typename Encoder>
Lines Encode(const std::string& data)
{
    // An exception from the encoder leaves through here and takes the partly filled target with
    // it, so tests of what survives a failure keep their own target.
    std::istringstream source(data);
    Lines target;
    Encoder(source, target).Encode();
    return target;
}

TEST(TBase64, LineRules)
{
    // A closing short block is written even when no bytes are left, so empty input still gives one
    // line, an empty one.
    EXPECT_EQ(Encode<TBase64>(""), Lines{""});
    EXPECT_EQ(Encode<TBase64>("M"), Lines{"TQ=="});
    EXPECT_EQ(Encode<TBase64>("Ma"), Lines{"TWE="});
    EXPECT_EQ(Encode<TBase64>("Man"), Lines{"TWFu"});

    // 57 bytes fill a line exactly: 57 / 3 * 4 = 76 characters. The closing block is then empty,
    // hence the second line.
    const Lines full = Encode<TBase64>(std::string(57, 'x'));
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].size(), 76u);
    EXPECT_EQ(full[1], "");

    const Lines over = Encode<TBase64>(std::string(58, 'x'));
    ASSERT_EQ(over.size(), 2u);
    EXPECT_EQ(over[0].size(), 76u);
    EXPECT_EQ(over[1], "eA==");
}

TEST(TUUCode, LineRules)
{
    // The first character is the length plus 32, with a backquote for zero. "C" (0x43) has length
    // "!" (33) and 1 * 4 / 3 + 1 = 2 characters: its bits 010000 and 110000 are 16 and 48, which
    // give "0" and "P".
    EXPECT_EQ(Encode<TUUCode>(""), Lines{"``"});
    EXPECT_EQ(Encode<TUUCode>("C"), Lines{"!0P"});
    // A short block keeps n * 4 / 3 + 1 characters, the last from the zero fill.
    EXPECT_EQ(Encode<TUUCode>("Cat"), Lines{"#0V%T`"});

    // A full block of 45 bytes has no extra character: one for the length, 45 + 32 = 77 or "M",
    // and 60 for the data.
    const Lines full = Encode<TUUCode>(std::string(45, 'x'));
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].size(), 61u);
    EXPECT_EQ(full[0][0], 'M');
    EXPECT_EQ(full[1], "``");
}

TEST(BlockEncoder, ReportsEachStepOnceAndOnceMoreAtTheEnd)
{
    // 570 bytes are ten full blocks of 57, so each block moves the progress by 10 percent. The
    // second 100 is the closing report, and the eleventh line is the empty closing block.
    std::istringstream source(std::string(570, 'x'));
    Lines target;
    TBase64 encoder(source, target);
    std::vector<int> reports;
    encoder.Progress().setCallback([&](int percent) { reports.push_back(percent); });
    encoder.Encode();
    EXPECT_EQ(reports, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}));
    EXPECT_EQ(target.size(), 11u);
}

TEST(BlockEncoder, CancelStopsAndClearsTheTarget)
{
    // 100 blocks of 45 bytes make each block one percent, so the callback is certain to see
    // exactly 50 and cancels from inside Encode.
    std::istringstream source(std::string(45 * 100, 'x'));
    Lines target;
    TUUCode encoder(source, target);
    encoder.Progress().setCallback([&](int percent) {
        if (percent == 50)
            encoder.Cancel();
    });
    encoder.Encode();
    // Canceling drops the lines already written, yet the progress still ends at 100.
    EXPECT_TRUE(encoder.Canceled());
    EXPECT_TRUE(target.empty());
    EXPECT_EQ(encoder.Progress().value(), 100);
}

struct QpCase {
    std::string source;
    Lines lines;
};

TEST(TQuotedPrintable, Table)
{
    const std::string letters65(65, 'a');
    // 39 letters, so the blank after them is the 40th character. The 80 characters of that case do
    // not fit one line, and the break goes before the blank, which starts the next line.
    const std::string before40(39, 'b');
    const QpCase cases[] = {
        {"", {}},
        {"plain text", {"plain text="}},
        {std::string(70, 'a'), {letters65 + "=", "aaaaa="}},
        {letters65, {letters65 + "=", "="}},
        {std::string(64, 'a'), {std::string(64, 'a') + "="}},
        {before40 + " " + std::string(40, 'c'), {before40 + "=", " " + std::string(40, 'c') + "="}},
        {"a=b\tc\xE9", {"a=3Db=09c=E9="}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        // LF-only text keeps its blank lines; a lone CR is a line end of its own.
        {"a\n\nb\r\rc", {"a", "", "b", "", "c="}},
        // A line end at the very end closes the last line and adds none; without one the
        // last line ends with a soft break, so the decoded text gains no line end.
        {"a\n", {"a"}},
        {"a\r", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"end \r\nnext", {"end=20", "next="}},
        {"\x7F ~", {"\x7F ~="}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode<TQuotedPrintable>(c.source), c.lines) << c.source;
}

TEST(TQuotedPrintable, EscapesNearTheEndOfALongLine)
{
    // The 60 letters and five escapes of three characters make 75, and the soft break brings the
    // line to 76, the most that quoted-printable allows. No escape may be split across lines.
    const std::string source = std::string(60, 'x') + "\t\t\xE9=\xFF" + std::string(5, 'y');
    const Lines lines = Encode<TQuotedPrintable>(source);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(60, 'x') + "=09=09=E9=3D=FF=");
    EXPECT_EQ(lines[1], "yyyyy=");
}

TEST(TQuotedPrintable, ParagraphTooLargeKeepsEarlierLines)
{
    std::istringstream source("first\r\n" + std::string(TQuotedPrintable::kMaxParagraph + 1, 'z'));
    Lines target;
    // The inner handler checks the message and throws again, because EXPECT_THROW sees only the
    // type.
    EXPECT_THROW(
        {
            try {
                TQuotedPrintable(source, target).Encode();
            } catch (const EMIMEError& error) {
                EXPECT_STREQ(error.what(), "Paragraph is too large");
                throw;
            }
        },
        EMIMEError);
    EXPECT_EQ(target, Lines{"first"});

    std::istringstream fits(std::string(TQuotedPrintable::kMaxParagraph, 'z'));
    Lines fitting;
    EXPECT_NO_THROW(TQuotedPrintable(fits, fitting).Encode());
}

TEST(TQuotedPrintable, ParagraphLimitHoldsBeyondTheFirstRead)
{
    // Short lines up to near 64 KiB, where a read may end, then a long paragraph across it.
    std::string head;
    // Each line has 12 bytes, so the loop stops at exactly 60000 bytes and 5000 lines. The long
    // paragraph then has index headLines in the target.
    while (head.size() < 60000)
        head += "short line\r\n";
    const std::size_t headLines = head.size() / 12;
    struct LimitCase {
        std::size_t length;
        bool fits;
    };
    const LimitCase cases[] = {
        {TQuotedPrintable::kMaxParagraph, true},
        {TQuotedPrintable::kMaxParagraph + 1, false},
        {200000, false},
    };
    for (const auto& c : cases) {
        std::istringstream source(head + std::string(c.length, 'z') + "\r\nend");
        Lines target;
        if (c.fits) {
            EXPECT_NO_THROW(TQuotedPrintable(source, target).Encode()) << c.length;
            // Guards the indexing below: the long paragraph needs more than one line, and "end="
            // follows it.
            ASSERT_GT(target.size(), headLines + 1);
            EXPECT_EQ(target[headLines], std::string(65, 'z') + "=");
            EXPECT_EQ(target[target.size() - 1], "end=");
        } else {
            EXPECT_THROW(TQuotedPrintable(source, target).Encode(), EMIMEError) << c.length;
            // A refused paragraph leaves none of its own lines behind, only the 5000 before it.
            EXPECT_EQ(target.size(), headLines) << c.length;
        }
        EXPECT_EQ(target[headLines - 1], "short line");
    }
}

} // namespace
} // namespace bexa
