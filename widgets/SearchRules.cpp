/*
 * Two stateless functions: one compares the months of two dates, the other prepares a typed term
 * for the search.
 */
#include "widgets/SearchRules.h"

namespace bexa::SearchRules {

bool isTodayOffered(DateTimeValue dataDate, DateTimeValue today)
{
    // A damaged date is of no month.
    if (!DateTime::isInCalendar(dataDate))
        return false;
    const CalendarDate data = DateTime::decodeDate(dataDate);
    const CalendarDate now = DateTime::decodeDate(today);
    // 1 May and 31 May match, while 31 May and 1 June do not, though only a day apart.
    return data.year == now.year && data.month == now.month;
}

QString searchTerm(const QString& text, bool caseSensitive)
{
    if (caseSensitive)
        return text;
    QString upper = text;
    for (QChar& character : upper) {
        // Only ASCII letters change: "ab-1" becomes "AB-1", and accented letters stay as typed.
        if (character >= QLatin1Char('a') && character <= QLatin1Char('z'))
            character = QChar(character.unicode() - u'a' + u'A');
    }
    return upper;
}

} // namespace bexa::SearchRules
