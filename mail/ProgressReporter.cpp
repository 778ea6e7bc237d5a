/*
 * Stores a percentage and passes selected values to the callback, on the thread that sets them.
 */
#include "mail/ProgressReporter.h"

namespace bexa {

void ProgressReporter::set(int percent)
{
    m_value = percent;
    // With step 10, the values 9, 10, 10, 11 report 10 once.
    if (percent % m_step == 0 && percent != m_lastReported)
        force(percent);
}

void ProgressReporter::force(int percent)
{
    m_value = percent;
    m_lastReported = percent;
    if (m_callback)
        m_callback(percent);
}

int ProgressReporter::roundedPercent(std::uint64_t part, std::uint64_t whole)
{
    if (whole == 0)
        return 100;
    const std::uint64_t scaled = part * 100;
    const std::uint64_t quotient = scaled / whole;
    const std::uint64_t twiceRest = (scaled % whole) * 2;
    // 1 of 8 (12.5) gives 12, 3 of 8 (37.5) gives 38.
    if (twiceRest > whole || (twiceRest == whole && quotient % 2 == 1))
        return static_cast<int>(quotient + 1);
    return static_cast<int>(quotient);
}

} // namespace bexa
