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

} // namespace
} // namespace bexa
