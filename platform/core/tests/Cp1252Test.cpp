#include "platform/core/Cp1252.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(Cp1252Test, RoundTripsEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Cp1252::fromUtf8(Cp1252::toUtf8(all)), all);
    EXPECT_EQ(Cp1252::fromUtf16(Cp1252::toUtf16(all)), all);
}

TEST(Cp1252Test, CharactersOutsideBecomeQuestionMarks)
{
    struct Case {
        std::string utf8;
        std::string ansi;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", "Caf\xE9"},
        {"\xE2\x82\xAC" "5", "\x80" "5"},
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},
        {"\xCE\xA9", "?"},             // Greek omega
        {"\xF0\x9F\x98\x80!", "?!"},   // emoji: one character, one '?'
        {"\xC3", "?"},                 // truncated sequence
        {"\xC0\xAF", "??"},            // overlong encoding
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252::fromUtf8(c.utf8), c.ansi) << c.utf8;
    EXPECT_EQ(Cp1252::fromUtf16(u"\U0001F600x"), "?x");
}

TEST(Cp1252Test, TheLettersATextCannotKeepAreNamedOnceEachInOrder)
{
    // Each text as UTF-8 (files) and as UTF-16 (widgets).
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
        std::string_view letters;
    };
    const Case cases[] = {
        {"Café €5 “q” – Œuvre", u"Café €5 “q” – Œuvre", ""},
        {"What? 100% sure?", u"What? 100% sure?", ""},
        {"Zofia Łukasiewicz", u"Zofia Łukasiewicz", "Ł"},
        {"Gdańsk ul. Długa", u"Gdańsk ul. Długa", "ńł"},
        {"Łódź Straße 12, Łask", u"Łódź Straße 12, Łask", "Łź"}, // ó and ß are kept
        {"Mes Factures été ü сч", u"Mes Factures été ü сч", "сч"},
        {"😀 ok", u"😀 ok", "😀"},
        {"", u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252::unstorableLetters(c.utf8), c.letters) << c.utf8;
        EXPECT_EQ(Cp1252::unstorableLetters(c.utf16), c.letters) << c.utf8;
    }
    // Bytes that are no UTF-8 cannot be kept as letters either.
    EXPECT_EQ(Cp1252::unstorableLetters(std::string_view("Caf\xE9")), "\xEF\xBF\xBD");
}

} // namespace
} // namespace bexa
