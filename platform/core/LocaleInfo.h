#pragma once

#include <array>
#include <string>

namespace bexa {

// The locale-dependent parts of formatting, as the original read them from Windows.
// Texts are Windows-1252. Tests pin US conventions with LocaleInfo::setCurrent(LocaleInfo::us()).
struct LocaleInfo {
    std::string shortDateFormat = "M/d/yyyy";
    std::string longDateFormat = "dddd, MMMM dd, yyyy";
    char dateSeparator = '/';
    std::string shortTimeFormat = "h:mm AMPM";
    std::string longTimeFormat = "h:mm:ss AMPM";
    char timeSeparator = ':';
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 12> longMonthNames;
    std::array<std::string, 7> shortDayNames; // Sunday first
    std::array<std::string, 7> longDayNames;
    std::string currencyString = "$";
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int currencyFormat = 0;
    // The Windows negative currency forms 0..15; 0 is "($1)".
    int negCurrFormat = 0;
    int currencyDecimals = 2;
    char thousandSeparator = ',';
    char decimalSeparator = '.';
    // Two-digit years: within this many years of the current year (0 = this century).
    int twoDigitYearCenturyWindow = 50;

    static LocaleInfo us();
    // The locale every formatting function uses by default; starts as the system's
    // conventions read through the C library, or US when those cannot be read.
    // Set it before other threads format.
    static const LocaleInfo& current();
    static void setCurrent(const LocaleInfo& locale);
};

} // namespace bexa
