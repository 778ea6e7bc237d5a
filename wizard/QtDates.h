#pragma once

#include "platform/core/DateTime.h"

#include <QDate>

namespace bexa {

// Date pickers show QDate; the suite keeps days since 1899-12-30.
namespace QtDates {

QDate toQDate(DateTimeValue value);
DateTimeValue fromQDate(const QDate& date);

} // namespace QtDates
} // namespace bexa
