/*
 * Converts a point size, 72 to the inch, into a negated pixel height.
 */
#include "report/FontSpec.h"

#include "report/ReportArithmetic.h"
#include "report/ReportTypes.h"

namespace bexa {

int FontSpec::height() const
{
    return -MulDiv(size, ScreenPixelsPerInch, 72);
}

} // namespace bexa
