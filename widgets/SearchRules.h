#pragma once

#include "platform/core/DateTime.h"

#include <QString>

namespace bexa {

// What the search dialog decides, apart from its widgets.
namespace SearchRules {

// "Today" is offered when the searched data is of the current month of the current year;
// never for a date outside the calendar.
bool isTodayOffered(DateTimeValue dataDate, DateTimeValue today);
// The term as the search takes it: as typed when case counts, else with a-z upper-cased.
QString searchTerm(const QString& text, bool caseSensitive);

} // namespace SearchRules
} // namespace bexa
