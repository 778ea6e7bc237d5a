/*
 * Builds a LocaleInfo from US conventions, overwritten with what the environment's locale says
 * about dates, money and numbers. Three readers each load their own category and return early when
 * there is none, which leaves the US values in place. Date and time formats pass through
 * translateFormat first, and the separators, the short time and the long date are then derived
 * from the translated text.
 */
#include "platform/core/PosixLocale.h"

#include "platform/core/Cp1252.h"

#include <climits>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace bexa {

namespace {

// The locale name the environment gives a category, as setlocale(category, "") would.
std::string environmentLocaleName(const char* categoryVariable)
{
    // The first variable that is set and not empty wins: with LC_ALL empty, LC_TIME unset and
    // LANG=de_DE.UTF-8, the result is de_DE.UTF-8.
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

bool isCLocale(std::string_view name)
{
    return name == "C" || name == "POSIX" || name.starts_with("C.");
}

// One category of a named locale, loaded with its character set.
class LoadedCategory {
public:
    LoadedCategory(int mask, const char* categoryVariable)
    {
        const std::string name = environmentLocaleName(categoryVariable);
        // LC_CTYPE is loaded along with the category because CODESET is read from it; without it
        // the character set would be that of the C locale and UTF-8 would go unnoticed.
        if (!isCLocale(name))
            m_locale = newlocale(mask | LC_CTYPE_MASK, name.c_str(), nullptr);
        if (m_locale != nullptr)
            m_utf8 = std::string_view(nl_langinfo_l(CODESET, m_locale)) == "UTF-8";
    }
    ~LoadedCategory()
    {
        if (m_locale != nullptr)
            freelocale(m_locale);
    }
    LoadedCategory(const LoadedCategory&) = delete;
    LoadedCategory& operator=(const LoadedCategory&) = delete;

    // To be tested before any item is read: the readers below pass m_locale on without checking
    // it.
    explicit operator bool() const { return m_locale != nullptr; }

    // The view points into the locale's own data, so it must not outlive this object.
    std::string_view raw(nl_item item) const { return nl_langinfo_l(item, m_locale); }

    // The item as Windows-1252 text.
    std::string text(nl_item item) const
    {
        return m_utf8 ? Cp1252::fromUtf8(raw(item)) : std::string(raw(item));
    }

    // A one-byte numeric item; CHAR_MAX means "not given".
    int number(nl_item item) const { return static_cast<unsigned char>(*nl_langinfo_l(item, m_locale)); }

    // A separator as one Windows-1252 byte; '\0' when the locale has none.
    char separator(nl_item item, char fallback) const
    {
        const std::string_view value = raw(item);
        if (value.empty())
            return '\0';
        // Thin and no-break spaces group digits in many locales; the code page has only
        // the no-break space.
        if (value == "\u202f" || value == "\u2009" || value == "\u00a0")
            return '\xa0';
        const std::string converted = text(item);
        // Anything that does not come out as exactly one byte, or comes out as "?", is treated as
        // having no place in the code page and gives the fallback.
        return converted.size() == 1 && converted != "?" ? converted.front() : fallback;
    }

private:
    locale_t m_locale = nullptr;
    bool m_utf8 = false;
};

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first character of a translated format that is neither a letter, a quote nor a blank.
char firstSeparator(std::string_view format, char fallback)
{
    // Quoted text is skipped as a whole, so punctuation inside it is not taken for the separator.
    // "dd.MM.yyyy" gives '.'.
    bool quoted = false;
    for (const char c : format) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && !isAsciiLetter(c) && c != ' ')
            return c;
    }
    return fallback;
}

// The translation of one conversion letter; '-' asks for no leading zero.
std::string_view conversion(char letter, bool noPadding)
{
    switch (letter) {
    case 'd': return noPadding ? "d" : "dd";
    case 'e': return "d";
    case 'm': return noPadding ? "M" : "MM";
    case 'y': return "yy";
    case 'Y': return "yyyy";
    case 'b':
    case 'h': return "MMM";
    case 'B': return "MMMM";
    case 'a': return "ddd";
    case 'A': return "dddd";
    case 'D': return "MM/dd/yy";
    case 'F': return "yyyy-MM-dd";
    case 'H':
    // Both hour clocks share one form; the 12-hour clock shows only through the AMPM that %p, %P
    // or %r adds.
    case 'I': return noPadding ? "h" : "hh";
    case 'k':
    case 'l': return "h";
    // Minutes are "nn" because "MM" already stands for the month.
    case 'M': return "nn";
    case 'S': return "ss";
    case 'p':
    case 'P': return "AMPM";
    case 'T': return "hh:nn:ss";
    case 'R': return "hh:nn";
    case 'r': return "hh:nn:ss AMPM";
    case 'n':
    case 't': return " ";
    // An unknown letter adds nothing, so the conversion drops out of the format while the text
    // around it stays.
    default: return {};
    }
}

// Text with letters is quoted so that they are not read as format letters: "%d de %B" becomes dd"
// de "MMMM. Plain punctuation and blanks go in bare.
void appendLiteral(std::string& result, std::string_view literal)
{
    bool hasLetter = false;
    for (const char c : literal)
        hasLetter = hasLetter || isAsciiLetter(c);
    if (hasLetter)
        result.append("\"").append(literal).append("\"");
    else
        result.append(literal);
}

std::string withoutSeconds(std::string format)
{
    const std::size_t seconds = format.find("ss");
    if (seconds == std::string::npos)
        return format;
    // The separator before the seconds goes with them, but a blank or a letter stays: "hh:nn:ss
    // AMPM" becomes "hh:nn AMPM".
    const std::size_t start = seconds > 0 && !isAsciiLetter(format[seconds - 1]) && format[seconds - 1] != ' '
        ? seconds - 1
        : seconds;
    format.erase(start, seconds + 2 - start);
    return format;
}

// The first day, month or year letter of the short date decides the order: "dd/MM/yyyy" gives the
// day-first form, "yyyy-MM-dd" the year-first one. Without such a letter the US form is used.
std::string longDateFormatFor(std::string_view shortDateFormat)
{
    for (const char c : shortDateFormat) {
        switch (c) {
        case 'd':
        case 'D': return "dddd d MMMM yyyy";
        case 'y':
        case 'Y': return "yyyy MMMM d, dddd";
        case 'm':
        case 'M': return "dddd, MMMM dd, yyyy";
        default: break;
        }
    }
    return "dddd, MMMM dd, yyyy";
}

// The Windows negative currency form for a POSIX sign position (0..4), by symbol first
// and blank between symbol and number.
int negativeCurrencyFormat(bool symbolFirst, bool blank, int signPosition)
{
    // A symbol after the number, with a blank and sign position 1, reads forms[0][1][1] = 8, which
    // Windows shows as "-1.1 $".
    static constexpr int forms[2][2][5] = {
        {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}}, // symbol after the number
        {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},  // symbol before the number
    };
    // A locale that gives no position reports CHAR_MAX, which lands here and is taken as 1, the
    // sign in front of everything.
    if (signPosition < 0 || signPosition > 4)
        signPosition = 1;
    return forms[symbolFirst ? 1 : 0][blank ? 1 : 0][signPosition];
}

void readTime(LocaleInfo& locale)
{
    const LoadedCategory time(LC_TIME_MASK, "LC_TIME");
    if (!time)
        return;
    const std::string shortDate = PosixLocale::translateFormat(time.raw(D_FMT));
    // An empty translation keeps the US format together with its separator and long date, so the
    // three always match.
    if (!shortDate.empty()) {
        locale.shortDateFormat = shortDate;
        locale.dateSeparator = firstSeparator(shortDate, '/');
        locale.longDateFormat = longDateFormatFor(shortDate);
    }
    const std::string longTime = PosixLocale::translateFormat(time.raw(T_FMT));
    if (!longTime.empty()) {
        locale.longTimeFormat = longTime;
        locale.shortTimeFormat = withoutSeconds(longTime);
        locale.timeSeparator = firstSeparator(longTime, ':');
    }
    locale.timeAMString = time.text(AM_STR);
    locale.timePMString = time.text(PM_STR);
    // The langinfo items are numbered consecutively, so adding i walks through the names; DAY_1 is
    // Sunday, which makes index 0 Sunday in the day arrays.
    for (int i = 0; i < 12; ++i) {
        locale.shortMonthNames[i] = time.text(ABMON_1 + i);
        locale.longMonthNames[i] = time.text(MON_1 + i);
    }
    for (int i = 0; i < 7; ++i) {
        locale.shortDayNames[i] = time.text(ABDAY_1 + i);
        locale.longDayNames[i] = time.text(DAY_1 + i);
    }
}

void readMonetary(LocaleInfo& locale)
{
    const LoadedCategory monetary(LC_MONETARY_MASK, "LC_MONETARY");
    if (!monetary)
        return;
    locale.currencyString = monetary.text(CURRENCY_SYMBOL);
    const bool positiveFirst = monetary.number(P_CS_PRECEDES) == 1;
    const bool positiveBlank = monetary.number(P_SEP_BY_SPACE) == 1;
    // Windows numbers these forms 0 "$1", 1 "1$", 2 "$ 1" and 3 "1 $": a symbol after the number
    // with a blank is 1 + 2 = 3. A value not given differs from 1 and so counts as no.
    locale.currencyFormat = (positiveFirst ? 0 : 1) + (positiveBlank ? 2 : 0);
    locale.negCurrFormat = negativeCurrencyFormat(monetary.number(N_CS_PRECEDES) == 1,
                                                  monetary.number(N_SEP_BY_SPACE) == 1,
                                                  monetary.number(N_SIGN_POSN));
    const int decimals = monetary.number(FRAC_DIGITS);
    if (decimals != CHAR_MAX)
        locale.currencyDecimals = decimals;
}

void readNumeric(LocaleInfo& locale)
{
    const LoadedCategory numeric(LC_NUMERIC_MASK, "LC_NUMERIC");
    if (!numeric)
        return;
    locale.decimalSeparator = numeric.separator(RADIXCHAR, '.');
    // A number can do without a thousands separator, where '\0' is kept, but not without a decimal
    // one.
    if (locale.decimalSeparator == '\0')
        locale.decimalSeparator = '.';
    locale.thousandSeparator = numeric.separator(THOUSEP, ',');
}

} // namespace

LocaleInfo PosixLocale::fromEnvironment()
{
    // The US values must go in first, since the readers replace only what their category supplies.
    // They set different fields, so their own order does not matter.
    LocaleInfo locale = LocaleInfo::us();
    readTime(locale);
    readMonetary(locale);
    readNumeric(locale);
    return locale;
}

// Ordinary text collects in literal until the next conversion, so that a whole stretch is quoted
// at once. "%-d. %B" gives "d", then ". ", then "MMMM": "d. MMMM".
std::string PosixLocale::translateFormat(std::string_view posixFormat)
{
    std::string result;
    std::string literal;
    for (std::size_t i = 0; i < posixFormat.size(); ++i) {
        // A lone '%' at the very end has no letter to convert and is kept as text.
        if (posixFormat[i] != '%' || i + 1 == posixFormat.size()) {
            literal += posixFormat[i];
            continue;
        }
        bool noPadding = false;
        ++i;
        // GNU flags, field width and the E/O modifiers.
        while (i + 1 < posixFormat.size()
               && (std::string_view("-_0^#EO").find(posixFormat[i]) != std::string_view::npos
                   || (posixFormat[i] >= '1' && posixFormat[i] <= '9'))) {
            noPadding = noPadding || posixFormat[i] == '-';
            ++i;
        }
        // The loop above never steps past the last character, so this index is valid even for
        // "%-", whose '-' is then an unknown letter and adds nothing.
        if (posixFormat[i] == '%') {
            literal += '%';
            continue;
        }
        appendLiteral(result, literal);
        literal.clear();
        result += conversion(posixFormat[i], noPadding);
    }
    // Text after the last conversion has not been added yet.
    appendLiteral(result, literal);
    return result;
}

} // namespace bexa
