#pragma once

#include "platform/core/DateTime.h"
#include "records/Real48.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// A search text of the invoice logs, examined once so that matching it against many
// records stays cheap: its special meanings (aging, day-of-month and date-range terms)
// and whether it could occur in a printed number or invoice date at all.
class SearchTerm {
public:
    // Exact: texts must hold the term as it stands. IgnoringCase: both the term and the
    // texts compared are upper-cased (a-z only) first.
    enum class LetterCase { Exact, IgnoringCase };

    // Parses with the current locale's short date format and month names.
    explicit SearchTerm(std::string_view term, LetterCase letterCase = LetterCase::Exact);

    enum class DaySeparator { Range, List };
    struct Days {
        long double first = 0;
        long double second = 0;
        DaySeparator separator = DaySeparator::Range;
    };
    struct DateRange {
        DateTimeValue start = 0;
        DateTimeValue end = 0;
    };

    // The text compared with record texts, cut to 255 characters (upper-cased when case
    // is ignored).
    const std::string& text() const noexcept { return m_text; }
    bool ignoresCase() const noexcept { return m_letterCase == LetterCase::IgnoringCase; }
    // The term occurs in the text, by the term's letter case rule; an empty term nowhere.
    bool occursIn(std::string_view text) const;
    // Where the term first occurs in bytes at or after from, by the letter case rule;
    // npos when it does not. Meant for whole blocks of records, searched once.
    std::size_t findIn(std::span<const std::byte> bytes, std::size_t from) const;
    // "AGING: n": the age in days from which an unpaid invoice matches.
    const std::optional<long double>& agingDays() const noexcept { return m_agingDays; }
    // "DATES: a - b" or "DATES: a, b".
    const std::optional<Days>& days() const noexcept { return m_days; }
    // "date - date" in the short date format, from 00:00 of the first to 23:59 of the last.
    const std::optional<DateRange>& dateRange() const noexcept { return m_dateRange; }

    bool isSpecial() const noexcept { return m_agingDays || m_days || m_dateRange; }
    // False when the text holds a character that a general-format number cannot.
    bool mayOccurInNumber() const noexcept { return m_mayOccurInNumber; }
    // The text occurs in the value printed in general format. Results are remembered,
    // since the amounts of a log repeat (prices, quantities, tax rates).
    bool occursInNumber(long double value) const;
    // The same for a 6-byte real as stored, remembered by its bytes: a value met before
    // is not decoded again.
    bool occursInNumber(std::span<const std::byte, Real48::Size> stored) const;
    // False when the text holds a character that a "mmmm dd, yyyy" date cannot.
    bool mayOccurInDate() const noexcept { return m_mayOccurInDate; }

private:
    LetterCase m_letterCase;
    std::string m_text;
    std::optional<long double> m_agingDays;
    std::optional<Days> m_days;
    std::optional<DateRange> m_dateRange;
    bool m_mayOccurInNumber = false;
    bool m_mayOccurInDate = false;

    // What a result is remembered by: a value's bits, or the bytes of a stored 6-byte
    // real. Equal keys print alike.
    enum class KeyKind : std::uint8_t { None, Value, Stored };
    struct NumberKey {
        std::uint64_t low = 0;
        std::uint16_t high = 0;
        KeyKind kind = KeyKind::None;
    };
    static NumberKey keyOf(long double value);
    static NumberKey keyOf(std::span<const std::byte, Real48::Size> stored);
    // The remembered result for the key, else whether the text occurs in value() printed.
    bool remembered(const NumberKey& key, auto&& value) const;
    // The results for recent keys, one slot per hash of the key; a newer key takes the
    // slot over. The key's fields lie flat so that a slot takes 16 bytes and more of the
    // table stays in the cache while records stream through it.
    struct Remembered {
        std::uint64_t low = 0;
        std::uint16_t high = 0;
        KeyKind kind = KeyKind::None;
        bool occurs = false;
        bool holds(const NumberKey& key) const
        {
            return low == key.low && high == key.high && kind == key.kind;
        }
    };
    mutable std::vector<Remembered> m_numberResults;
};

} // namespace bexa
