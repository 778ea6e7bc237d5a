#pragma once

namespace bexa::MailerHelpers {

// Days of the month; 28 for a number that is no month.
int DaysInMonth(int month, int year);
// Decimals with which a mailed body shows a unit cost: more for smaller costs, 7 for
// zero and negative ones.
int CostDecimals(long double unitCost);

} // namespace bexa::MailerHelpers
