/*
 * Converts dates between the suite's value and QDate through year, month and day, so a time of day
 * is dropped.
 */
#include "wizard/QtDates.h"

namespace bexa::QtDates {

QDate toQDate(DateTimeValue value)
{
    const CalendarDate date = DateTime::decodeDate(value);
    return QDate(date.year, date.month, date.day);
}

DateTimeValue fromQDate(const QDate& date)
{
    return DateTime::encodeDate(date.year(), date.month(), date.day());
}

} // namespace bexa::QtDates
