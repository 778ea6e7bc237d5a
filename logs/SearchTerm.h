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
    // texts compared are upper-cased (every Windows-1252 letter) first.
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
    using StoredReal = std::span<const std::byte, Real48::Size>;
    bool occursInNumber(StoredReal stored) const;
    // The same for each of the stored reals (the amounts of a record) in one call; true
    // when the text occurs in any.
    bool occursInAnyNumber(std::span<const StoredReal> stored) const;
    // False when the text holds a character that a "mmmm dd, yyyy" date cannot.
    bool mayOccurInDate() const noexcept { return m_mayOccurInDate; }

private:
    LetterCase m_letterCase;
    std::string m_text;
    std::optional<long double> m_agingDays;
    std::optional<Days> m_days;
    std::optional<DateRange> m_dateRange;
    bool m_mayOccurInNumber = false;
    // Only digits and "-": the text may occur in a whole number printed. Most quantities,
    // tax rates and shipping costs are whole, and a term with a decimal separator or an
    // exponent is looked up for none of them.
    bool m_mayOccurInWholeNumber = false;
    bool m_mayOccurInDate = false;

    // What a result is remembered by: a value's bits, or the bytes of a stored 6-byte
    // real. Equal keys print alike. The top 16 bits of a value and the kind share one
    // word, built by arithmetic: a key assembled from narrow stores and read back whole
    // stalls on store forwarding, a cost that dominates the lookup.
    enum class KeyKind : std::uint32_t { None, Value, Stored };
    struct NumberKey {
        std::uint64_t low = 0;
        // The top 16 bits, and the kind above them; 0 for no key.
        std::uint32_t tag = 0;
    };
    static NumberKey keyOf(long double value);
    static NumberKey keyOf(StoredReal stored);
    static NumberKey keyOf(std::uint64_t low, std::uint16_t high, KeyKind kind)
    {
        return {low, high | static_cast<std::uint32_t>(kind) << 16};
    }
    // A value's key holds a whole number below 2^49 in magnitude (0 included).
    static bool isSmallWhole(const NumberKey& valueKey);
    static std::uint64_t hashOf(const NumberKey& key) { return (key.low ^ key.tag) * 0x9E3779B97F4A7C15u; }
    // occursInNumber for a term that may occur in numbers.
    bool occursInStored(StoredReal stored) const;
    // The remembered result for the key, else remember(key, value()).
    bool remembered(const NumberKey& key, auto&& value) const;
    // Whether the text occurs in the value printed, remembered for a key met for the first
    // time. Doubles the table first while it would grow past half full, up to a cap; at
    // the cap the key takes its home slot over.
    bool remember(const NumberKey& key, long double value) const;
    // The results for the keys met, open-addressed (linear probing, never more than half
    // full). It grows with the distinct amounts of a log, which repeat (prices, quantities,
    // tax rates), so it stays small enough for the first-level cache while records stream
    // through. The key's fields lie flat so that a slot takes 16 bytes.
    struct Remembered {
        std::uint64_t low = 0;
        std::uint32_t tag = 0;
        bool occurs = false;
        bool holds(const NumberKey& key) const { return low == key.low && tag == key.tag; }
    };
    mutable std::vector<Remembered> m_numberResults;
    // The table has 2^(64 - shift) slots, of which used are taken.
    mutable int m_numberShift = 64;
    mutable std::size_t m_numberResultsUsed = 0;
};

} // namespace bexa
