/*
 * Reads the clock once, at construction; FormatAs then prints the stored Value, not the current
 * time.
 */
#include "logs/DateTimeRec.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"

namespace bexa {

DateTimeRec::DateTimeRec()
    : Value(Clock::now())
{
}

std::string DateTimeRec::FormatAs(std::string_view format) const
{
    return Format::formatDateTime(format, Value);
}

} // namespace bexa
