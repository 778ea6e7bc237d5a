/*
 * Small calculations for the mailer: the length of a month and the decimals a unit cost needs.
 */
#include "mailer/MailerHelpers.h"

#include "platform/core/DateTime.h"

namespace bexa::MailerHelpers {

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 28;
    return DateTime::daysInMonth(year, month);
}

// Limits are tested from the smallest up and the first match decides: 0.05 gives 4, exactly 1
// gives 2.
int CostDecimals(long double unitCost)
{
    if (unitCost < 0.0001L)
        return 7;
    if (unitCost < 0.001L)
        return 6;
    if (unitCost < 0.01L)
        return 5;
    if (unitCost < 0.1L)
        return 4;
    if (unitCost < 1)
        return 3;
    return 2;
}

} // namespace bexa::MailerHelpers
