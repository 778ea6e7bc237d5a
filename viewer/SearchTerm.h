#pragma once

#include "platform/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// A search text of the invoice logs, examined once so that matching it against many
// records stays cheap: its special meanings (aging, day-of-month and date-range terms)
// and whether it could occur in a printed number or invoice date at all.
class SearchTerm {
public:
    // Parses with the current locale's short date format and month names.
    explicit SearchTerm(std::string_view term);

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

    // The text compared with record texts, cut to 255 characters.
    const std::string& text() const noexcept { return m_text; }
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
    // False when the text holds a character that a "mmmm dd, yyyy" date cannot.
    bool mayOccurInDate() const noexcept { return m_mayOccurInDate; }

private:
    std::string m_text;
    std::optional<long double> m_agingDays;
    std::optional<Days> m_days;
    std::optional<DateRange> m_dateRange;
    bool m_mayOccurInNumber = false;
    bool m_mayOccurInDate = false;

    // The value's bits: equal bits print alike.
    struct ValueBits {
        std::uint64_t mantissa = 0;
        std::uint16_t signAndExponent = 0;
        friend bool operator==(const ValueBits&, const ValueBits&) = default;
    };
    static ValueBits bitsOf(long double value);
    // The results for recent values, one slot per hash of the value's bits; a newer value
    // takes the slot over.
    struct Remembered {
        ValueBits bits;
        bool known = false;
        bool occurs = false;
    };
    mutable std::vector<Remembered> m_numberResults;
};

} // namespace bexa
