/*
 * Pins down the conversion between Windows-1252 bytes and QString, and the listing of letters the
 * code page lacks. Pairs that convert without loss run through one parameterized test in both
 * directions; separate tests cover the lossy direction and all 256 byte values.
 */
#include "platform/gui/AnsiText.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

struct Case {
    std::string ansi;
    QString text;
};

class AnsiTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(AnsiTextTest, ConvertsBothWays)
{
    EXPECT_EQ(AnsiText::toQString(GetParam().ansi), GetParam().text);
    EXPECT_EQ(AnsiText::fromQString(GetParam().text), GetParam().ansi);
}

// The last case passes its length, 3, because a plain literal would end at the NUL and lose the b.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnsiTextTest,
    ::testing::Values(Case{"", QString()}, Case{"Acme Corp.", QStringLiteral("Acme Corp.")},
                      Case{"Caf\xE9 \x80 5", QStringLiteral(u"Café € 5")},
                      Case{"\x93quoted\x94 \x85", QStringLiteral(u"\u201Cquoted\u201D \u2026")},
                      Case{std::string("a\0b", 3), QString(QStringLiteral(u"a")) + QChar(0) + u'b'}));

TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // The expected literal is split after \xF3 since the hex escape would otherwise take the d as
    // a further digit. The emoji is two UTF-16 units yet gives one question mark.
    EXPECT_EQ(AnsiText::fromQString(QStringLiteral(u"Łódź 漢 \U0001F600")), "?\xF3" "d? ? ?");
}

TEST(AnsiText, TheLettersATextCannotKeepAreListedApart)
{
    // Ł occurs twice but is listed once, at its first place.
    EXPECT_EQ(AnsiText::unstorableLetters(QStringLiteral(u"Łódź 漢 \U0001F600 Łask")), QStringLiteral(u"Ł ź 漢 \U0001F600"));
    EXPECT_EQ(AnsiText::unstorableLetters(QStringLiteral(u"Café “€5” Straße?")), QString());
}

TEST(AnsiText, EveryByteSurvivesTheRoundTrip)
{
    // Windows-1252 leaves a few bytes, such as 0x81, without a character; they too must come back
    // unchanged.
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    EXPECT_EQ(AnsiText::fromQString(AnsiText::toQString(all)), all);
}

} // namespace
} // namespace bexa
