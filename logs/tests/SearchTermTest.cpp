#include "logs/SearchTerm.h"
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "records/Real48.h"
#include "records/StringHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace bexa {
namespace {

TEST(SearchTerm, RecognisesSpecialTerms)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    const SearchTerm aging("Aging:  45 ");
    ASSERT_TRUE(aging.agingDays());
    EXPECT_EQ(*aging.agingDays(), 45.0L);
    EXPECT_FALSE(aging.days());

    const SearchTerm list("dates: 5 , 20");
    ASSERT_TRUE(list.days());
    EXPECT_EQ(list.days()->separator, SearchTerm::DaySeparator::List);
    EXPECT_EQ(list.days()->first, 5.0L);
    EXPECT_EQ(list.days()->second, 20.0L);

    const SearchTerm range("DATES: 1 - 15");
    ASSERT_TRUE(range.days());
    EXPECT_EQ(range.days()->separator, SearchTerm::DaySeparator::Range);
    EXPECT_FALSE(range.dateRange()); // "DATES: 1 " is not a date

    for (const char* plain : {"DATES: 7", "AGING 30", "AGING: 1e99", "DATES-: 1", ":", "", "12/15/1998"})
        EXPECT_FALSE(SearchTerm(plain).isSpecial()) << plain;
}

TEST(SearchTerm, IgnoringCaseFoldsEveryWindows1252Letter)
{
    // Windows-1252 bytes: M\xDCLLER is "MÜLLER", \x8Aen is "Šen", \xFF is "ÿ".
    struct Case {
        const char* term;
        const char* text;
        bool occurs;
    };
    const Case cases[] = {
        {"M\xDCLLER", "Herr M\xFCller", true},
        {"m\xFCller", "HERR M\xDCLLER", true},
        {"\x8A\xC9N", "\x9A\xe9n", true},
        {"\xFF", "\x9F", true},
        {"\xDF", "STRASSE", false}, // sharp s has no capital of its own
        {"\xD7", "\xF7", false},   // the multiplication and division signs are no letters
    };
    for (const Case& c : cases) {
        const SearchTerm term(c.term, SearchTerm::LetterCase::IgnoringCase);
        EXPECT_EQ(term.occursIn(c.text), c.occurs) << c.term;
        const std::string block = std::string(40, ' ') + c.text + std::string(10, '\0');
        const auto bytes = std::as_bytes(std::span(block.data(), block.size()));
        EXPECT_EQ(term.findIn(bytes, 0) != std::string::npos, c.occurs) << c.term;
    }
    EXPECT_FALSE(SearchTerm("M\xDCLLER").occursIn("Herr M\xFCller"));
}

TEST(SearchTerm, CutsTheTextTo255Characters)
{
    const SearchTerm term(std::string(300, 'x'));
    EXPECT_EQ(term.text().size(), 255u);
}

TEST(SearchTerm, KnowsWhereTheTextCannotOccur)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    EXPECT_TRUE(SearchTerm("-12.5").mayOccurInNumber());
    EXPECT_TRUE(SearchTerm("1E-5").mayOccurInNumber());
    EXPECT_FALSE(SearchTerm("12 5").mayOccurInNumber());
    EXPECT_TRUE(SearchTerm("December 05, 1998").mayOccurInDate());
    EXPECT_FALSE(SearchTerm("12/05").mayOccurInDate());
    EXPECT_FALSE(SearchTerm("Widget!").mayOccurInDate());
}

TEST(SearchTerm, MayOccurInADateOnlyAsAPieceOfOne)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    constexpr auto exact = SearchTerm::LetterCase::Exact;
    constexpr auto ignoringCase = SearchTerm::LetterCase::IgnoringCase;
    const struct {
        const char* text;
        SearchTerm::LetterCase letterCase;
        bool mayOccur;
    } cases[] = {
        {"December 05, 1998", exact, true},
        {"ber 05", exact, true},
        {"uary", exact, true},
        {"ch 1", exact, true},
        {"05, 19", exact, true},
        {"MARCH 3", ignoringCase, true},
        {"Y 1", ignoringCase, true},
        {"MARCH", exact, false},
        {"customer", exact, false},
        {"CUSTOMER 4321", ignoringCase, false},
        {"PRODUCT 17", ignoringCase, false},
        {"Mayo", exact, false},
        {"May 5 March", exact, false},
        {"12/05", exact, false},
        {"Widget!", exact, false},
    };
    // Every date printed over a few years, the oracle for the terms said to occur.
    std::vector<std::string> printed;
    for (DateTimeValue day = 36000; day < 36800; ++day)
        printed.push_back(Format::formatDateTime("mmmm dd, yyyy", day));
    for (const auto& c : cases) {
        const SearchTerm term(c.text, c.letterCase);
        EXPECT_EQ(term.mayOccurInDate(), c.mayOccur) << c.text;
        const bool occurs = std::ranges::any_of(printed, [&](const std::string& date) { return term.occursIn(date); });
        EXPECT_EQ(occurs, c.mayOccur) << c.text << " in a printed date";
    }
}

TEST(SearchTerm, ATermWithoutLettersOfTwoCasesIsComparedExactly)
{
    constexpr auto ignoringCase = SearchTerm::LetterCase::IgnoringCase;
    // Folding cannot change where such a term occurs, so a number costs nothing for it.
    EXPECT_FALSE(SearchTerm("12.75", ignoringCase).ignoresCase());
    EXPECT_FALSE(SearchTerm("\xDF 5", ignoringCase).ignoresCase()); // sharp s has no capital
    EXPECT_TRUE(SearchTerm("1e5", ignoringCase).ignoresCase());
    EXPECT_TRUE(SearchTerm("\xFF", ignoringCase).ignoresCase());
    EXPECT_TRUE(SearchTerm("12.75", ignoringCase).occursIn("Total 12.75"));
    EXPECT_TRUE(SearchTerm("1E5", ignoringCase).occursIn("1e5"));
}

TEST(SearchTerm, RemembersNumbersWithoutChangingAnswers)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    // More distinct values than slots, each met twice, so that slots are taken over.
    std::mt19937_64 random(1998);
    std::vector<long double> values;
    for (int i = 0; i < 40'000; ++i) {
        const long double cents = static_cast<long double>(random() % 2'000'000) - 1'000'000;
        values.push_back(Real48::round(cents / 100));
        values.push_back(std::ldexp(static_cast<long double>(random()), -static_cast<int>(random() % 200)));
    }
    for (const char* text : {"12.5", "E-"}) {
        const SearchTerm term(text);
        for (int round = 0; round < 2; ++round) {
            for (const long double value : values) {
                const std::string printed = Format::floatToStr(value);
                ASSERT_EQ(term.occursInNumber(value), Contains(printed, text)) << text << " in " << printed;
                if (Real48::round(value) == value) {
                    ASSERT_EQ(term.occursInNumber(Real48::encode(value)), Contains(printed, text))
                        << text << " in stored " << printed;
                }
            }
        }
    }
}

// Whole numbers are not looked up for terms that cannot occur in them; around the
// limits of that rule (2^39, where stored fractions end, 2^49, 10^15, where printing
// turns to an exponent) and for fractions, every way of asking agrees with the printed value.
TEST(SearchTerm, AnswersForWholeNumbersAsTheirPrintedForm)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    const long double values[] = {
        0, -0.0L, 1, -1, 7, -10, 12, 1275, 12.75L, -12.75L, 112.75L, 0.5L, 0.25L, 1e-5L, 1.5e-7L,
        0x1p39L - 1, 0x1p39L, 0x1p39L + 1, 0x1p39L + 0.5L, 0x1p48L, 0x1p48L + 0.5L, 0x1p49L - 1,
        0x1p49L, -0x1p49L, 0x1p49L + 2, 0x1p50L, 999999999999999.0L, 1e15L, 1.5e15L, 1e20L, -1e20L,
        123456789012.75L};
    for (const char* text : {"12.75", "12", "-1", "1", "0", "5", ".", "E", "E+", "1E", "0.5", "-", "9"}) {
        const SearchTerm term(text);
        for (const long double value : values) {
            ASSERT_EQ(term.occursInNumber(value), Contains(Format::floatToStr(value), text))
                << text << " in " << Format::floatToStr(value);
            const Real48::Bytes stored = Real48::encode(value);
            const std::string printedStored = Format::floatToStr(Real48::decode(stored));
            ASSERT_EQ(term.occursInNumber(stored), Contains(printedStored, text))
                << text << " in stored " << printedStored;
            const SearchTerm::StoredReal alone[] = {stored};
            ASSERT_EQ(term.occursInAnyNumber(alone), Contains(printedStored, text))
                << text << " in stored " << printedStored;
        }
    }
}

TEST(SearchTerm, TellsStoredRealsFromValuesWithTheSameBits)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    // A value whose low 64 bits are those of the stored 12.5 and whose top 16 bits are
    // zero: a denormal that prints nothing like 12.5 and lands in the same slot.
    const Real48::Bytes stored = Real48::encode(12.5L);
    long double lookalike = 0;
    std::memcpy(&lookalike, stored.data(), stored.size());
    const SearchTerm term("12.5");
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(term.occursInNumber(stored));
        EXPECT_FALSE(term.occursInNumber(lookalike)) << Format::floatToStr(lookalike);
    }
}

// Every place a term occurs in bytes, found one after another with findIn, against a
// plain search of the same bytes (every letter upper-cased first when case is ignored).
TEST(SearchTerm, FindsEveryOccurrenceInBytesAsAPlainSearchDoes)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    using namespace std::literals;
    using Case = SearchTerm::LetterCase;
    const std::string bytes = "12.7512.75x\0\0 112.750 12,75 12.7\xE9t\xC9 Zebra zEBRA ZEBRA. a.b.a.b.a 7 AVOID void ."s;
    struct Case_ {
        std::string_view term;
        Case letterCase;
    };
    const Case_ cases[] = {
        {"12.75", Case::Exact},       {"12.7", Case::Exact},         {".", Case::Exact},
        {"a.b.a", Case::Exact},       {"ZEBRA", Case::Exact},        {"zebra", Case::IgnoringCase},
        {"void", Case::Exact},        {"void", Case::IgnoringCase},  {"Zebra.", Case::IgnoringCase},
        {"\xE9t", Case::Exact},       {"\xE9T", Case::IgnoringCase}, {"\xC9", Case::IgnoringCase},
        {"x\0"sv, Case::Exact},       {" 7 ", Case::Exact},          {"12.7512.75x", Case::Exact},
        {"not there", Case::Exact},   {"A. ", Case::IgnoringCase},   {"a.", Case::Exact},
    };
    const std::span<const std::byte> raw = std::as_bytes(std::span(bytes.data(), bytes.size()));
    for (const Case_& c : cases) {
        const SearchTerm term(c.term, c.letterCase);
        const std::string haystack = c.letterCase == Case::Exact ? bytes : UpCaseLetters(bytes);
        for (std::size_t from = 0; from <= bytes.size() + 1; ++from) {
            const std::size_t expected = from <= haystack.size() ? haystack.find(term.text(), from) : std::string::npos;
            EXPECT_EQ(term.findIn(raw, from), expected) << c.term << " from " << from;
        }
    }
}

} // namespace
} // namespace bexa
