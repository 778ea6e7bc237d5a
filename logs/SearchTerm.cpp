#include "logs/SearchTerm.h"

#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "records/Real48.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <limits>

namespace bexa {

namespace {

constexpr std::size_t MaxTermLength = 255;
// The remembered-result table starts at 2^10 slots (16 KiB) and stops growing at 2^16.
constexpr int FirstRememberedBits = 10;
constexpr int MaxRememberedBits = 16;

// The upper-cased text before the first ":" and the text after it; no ":" gives an
// empty prefix.
struct Prefixed {
    std::string prefix;
    std::string_view rest;
};

Prefixed splitAtColon(std::string_view term)
{
    const std::size_t colon = term.find(':');
    if (colon == std::string_view::npos)
        return {};
    return {UpCaseString(term.substr(0, colon)), term.substr(colon + 1)};
}

std::optional<long double> parseAging(std::string_view term)
{
    const Prefixed parts = splitAtColon(term);
    if (parts.prefix != "AGING")
        return std::nullopt;
    return Real48::parse(Trim(parts.rest));
}

std::optional<SearchTerm::Days> parseDays(std::string_view term)
{
    const std::size_t colon = term.find(':');
    if (splitAtColon(term).prefix != "DATES")
        return std::nullopt;
    SearchTerm::Days days;
    std::size_t separator = term.find(',');
    if (separator != std::string_view::npos) {
        days.separator = SearchTerm::DaySeparator::List;
    } else {
        separator = term.find('-');
        if (separator == std::string_view::npos)
            return std::nullopt;
    }
    // A separator before the colon leaves no first number.
    const std::string_view firstText =
        separator > colon ? term.substr(colon + 1, separator - colon - 1) : std::string_view{};
    const auto first = Real48::parse(Trim(firstText));
    const auto second = Real48::parse(Trim(term.substr(separator + 1)));
    if (!first || !second)
        return std::nullopt;
    days.first = *first;
    days.second = *second;
    return days;
}

std::optional<SearchTerm::DateRange> parseDateRange(std::string_view term)
{
    // The dash between two dates: the one set off by blanks, since a date separator "-"
    // puts dashes inside the dates as well; else the first.
    const std::size_t spaced = term.find(" - ");
    const std::size_t dash = spaced != std::string_view::npos ? spaced + 1 : term.find('-');
    // Without "-" the start is a time alone, which never converts.
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string startText = std::string(TrimRight(term.substr(0, dash))) + " 00:00";
    const std::string endText = std::string(TrimLeft(term.substr(dash + 1))) + " 23:59";
    const auto start = Format::tryStrToDateTime(startText);
    const auto end = Format::tryStrToDateTime(endText);
    if (!start || !end)
        return std::nullopt;
    return SearchTerm::DateRange{*start, *end};
}

using CharacterSet = std::bitset<256>;

bool allIn(std::string_view text, const CharacterSet& allowed)
{
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return allowed[static_cast<unsigned char>(c)]; });
}

CharacterSet setOf(std::string_view characters)
{
    CharacterSet set;
    for (const char c : characters)
        set.set(static_cast<unsigned char>(c));
    return set;
}

CharacterSet numberCharacters(const LocaleInfo& locale)
{
    // INF and NAN as well, which a damaged record can hold.
    CharacterSet set = setOf("0123456789-+E.INFA");
    set.set(static_cast<unsigned char>(locale.decimalSeparator));
    return set;
}

// The capitals that stand for a lower-case letter as well when case is ignored.
CharacterSet capitalsWithLowerCase()
{
    CharacterSet capitals;
    for (int c = 0; c < 256; ++c) {
        const char letter = static_cast<char>(c);
        const char capital = UpCaseLetters(std::string_view(&letter, 1)).front();
        if (capital != letter)
            capitals.set(static_cast<unsigned char>(capital));
    }
    return capitals;
}

// Whether text can occur in a date printed "mmmm dd, yyyy": inside a month name, or the end
// of one followed by what comes after it (blanks, digits, a comma), or that alone.
bool canOccurInDate(std::string_view text, const LocaleInfo& locale, SearchTerm::LetterCase letterCase)
{
    if (text.empty())
        return false;
    const CharacterSet afterMonth = setOf("0123456789 ,");
    std::size_t monthEnd = text.size();
    while (monthEnd > 0 && afterMonth[static_cast<unsigned char>(text[monthEnd - 1])])
        --monthEnd;
    if (monthEnd == 0)
        return true;
    for (const std::string& name : locale.longMonthNames) {
        const std::string month = letterCase == SearchTerm::LetterCase::Exact ? name : UpCaseLetters(name);
        if (Contains(month, text))
            return true;
        for (std::size_t end = monthEnd; end < text.size(); ++end) {
            if (month.ends_with(text.substr(0, end)))
                return true;
        }
    }
    return false;
}

} // namespace

SearchTerm::SearchTerm(std::string_view term, LetterCase letterCase)
    : m_letterCase(letterCase)
    , m_text(letterCase == LetterCase::Exact ? std::string(term.substr(0, MaxTermLength))
                                             : UpCaseLetters(term.substr(0, MaxTermLength)))
    , m_agingDays(parseAging(term))
    , m_days(parseDays(term))
    , m_dateRange(parseDateRange(term))
{
    const LocaleInfo& locale = LocaleInfo::current();
    m_mayOccurInNumber = !m_text.empty() && allIn(m_text, numberCharacters(locale));
    m_mayOccurInWholeNumber = m_mayOccurInNumber && allIn(m_text, setOf("0123456789-"));
    m_mayOccurInDate = canOccurInDate(m_text, locale, letterCase);
    // A text without a letter of two cases occurs in the same texts whether case is ignored
    // or not: compared exactly, a number or a date in digits pays nothing for the folding.
    static const CharacterSet capitals = capitalsWithLowerCase();
    const bool foldable = std::any_of(m_text.begin(), m_text.end(),
                                      [](char c) { return capitals[static_cast<unsigned char>(c)]; });
    if (!foldable)
        m_letterCase = LetterCase::Exact;
}

bool SearchTerm::occursIn(std::string_view text) const
{
    return ignoresCase() ? Contains(UpCaseLetters(text), m_text) : Contains(text, m_text);
}

std::size_t SearchTerm::findIn(std::span<const std::byte> bytes, std::size_t from) const
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ignoresCase() ? FindLetters(text, m_text, from) : FindText(text, m_text, from, false);
}

SearchTerm::NumberKey SearchTerm::keyOf(long double value)
{
    // The x87 extended format: a 64-bit mantissa, then sign and exponent in 16 bits; the
    // bytes after them are padding.
    static_assert(std::numeric_limits<long double>::digits == 64);
    std::uint64_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, &value, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&value) + sizeof low, sizeof high);
    return keyOf(low, high, KeyKind::Value);
}

SearchTerm::NumberKey SearchTerm::keyOf(StoredReal stored)
{
    // Two loads joined in a register, for the same reason as the tag.
    std::uint32_t first = 0;
    std::uint16_t last = 0;
    std::memcpy(&first, stored.data(), sizeof first);
    std::memcpy(&last, stored.data() + sizeof first, sizeof last);
    static_assert(sizeof first + sizeof last == Real48::Size);
    return keyOf(first | std::uint64_t{last} << 32, 0, KeyKind::Stored);
}

bool SearchTerm::remembered(const NumberKey& key, auto&& value) const
{
    if (!m_numberResults.empty()) {
        const std::size_t mask = m_numberResults.size() - 1;
        for (std::size_t at = hashOf(key) >> m_numberShift;; at = (at + 1) & mask) {
            const Remembered& slot = m_numberResults[at];
            if (slot.holds(key))
                return slot.occurs;
            if (slot.tag == 0)
                break;
        }
    }
    return remember(key, value());
}

bool SearchTerm::remember(const NumberKey& key, long double value) const
{
    const auto place = [this](const Remembered& entry) {
        const std::size_t mask = m_numberResults.size() - 1;
        std::size_t at = hashOf({entry.low, entry.tag}) >> m_numberShift;
        while (m_numberResults[at].tag != 0)
            at = (at + 1) & mask;
        m_numberResults[at] = entry;
    };
    const Remembered entry{key.low, key.tag, occursIn(Format::floatToStr(value))};
    const int bits = 64 - m_numberShift;
    if (2 * (m_numberResultsUsed + 1) > m_numberResults.size()) {
        if (bits >= MaxRememberedBits) {
            // Full as far as it may grow: taking a slot over leaves no slot empty, so every
            // other key stays where its probe finds it.
            m_numberResults[hashOf(key) >> m_numberShift] = entry;
            return entry.occurs;
        }
        std::vector<Remembered> old(std::size_t{1} << (bits == 0 ? FirstRememberedBits : bits + 1));
        old.swap(m_numberResults);
        m_numberShift = 64 - std::countr_zero(m_numberResults.size());
        for (const Remembered& kept : old) {
            if (kept.tag != 0)
                place(kept);
        }
    }
    place(entry);
    ++m_numberResultsUsed;
    return entry.occurs;
}

bool SearchTerm::isSmallWhole(const NumberKey& valueKey)
{
    // From the bits, as Real48::isSmallWhole does: converting to an integer to compare
    // switches the x87 rounding mode, which costs more than the lookup it saves.
    constexpr int ExtendedBias = 16383;
    constexpr int MaxExponent = 48;
    const std::uint64_t mantissa = valueKey.low;
    const int biased = static_cast<int>(valueKey.tag & 0x7FFF);
    if (biased == 0)
        return mantissa == 0;
    const int exponent = biased - ExtendedBias;
    // The integer bit is explicit: the top exponent + 1 bits count units, the rest is the
    // fraction.
    return mantissa >> 63 != 0 && exponent >= 0 && exponent <= MaxExponent && mantissa << (exponent + 1) == 0;
}

bool SearchTerm::occursInNumber(long double value) const
{
    if (!m_mayOccurInNumber)
        return false;
    const NumberKey key = keyOf(value);
    if (!m_mayOccurInWholeNumber && isSmallWhole(key))
        return false;
    return remembered(key, [value] { return value; });
}

bool SearchTerm::occursInStored(StoredReal stored) const
{
    if (!m_mayOccurInWholeNumber && Real48::isSmallWhole(stored))
        return false;
    return remembered(keyOf(stored), [stored] { return Real48::decode(stored); });
}

bool SearchTerm::occursInNumber(StoredReal stored) const
{
    return m_mayOccurInNumber && occursInStored(stored);
}

bool SearchTerm::occursInAnyNumber(std::span<const StoredReal> stored) const
{
    return m_mayOccurInNumber
        && std::ranges::any_of(stored, [this](StoredReal value) { return occursInStored(value); });
}

} // namespace bexa
