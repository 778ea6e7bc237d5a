/*
 * Prints the page number, date or time of a report after a leading text. SetSystemData() replaces
 * both the format and the leading text when the kind changes, so a caller's own texts must be set
 * after it. Print() works out the value and passes the joined text to printItem().
 */
#include "report/TRWSystem.h"

#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Formatting.h"
#include "report/TReportWorks.h"

#include <cmath>

namespace bexa {

void TRWSystem::SetSystemData(TSystemData value)
{
    if (value == m_systemData)
        return;
    m_systemData = value;
    switch (value) {
    case sdPageNumber:
        m_formatString.clear();
        m_precedingText = QStringLiteral("Page ");
        break;
    case sdDate:
        m_formatString = QStringLiteral("mm/dd/yy");
        m_precedingText.clear();
        break;
    case sdDateTime:
        m_formatString = QStringLiteral("mm/dd/yy  hh:mm");
        m_precedingText.clear();
        break;
    case sdTime:
        m_formatString = QStringLiteral("hh:mm");
        m_precedingText.clear();
        break;
    }
}

// Reads the page number from the report, so Print() must have checked that there is one.
QString TRWSystem::valueText() const
{
    if (m_systemData == sdPageNumber)
        return QString::fromStdString(Format::intToStr(ReportWorks()->PageNum()));
    // One reading of the clock: a page footer prints the date on every page.
    DateTimeValue value = m_systemData == sdDate ? Clock::today() : Clock::now();
    // Dropping the whole days leaves the time of day: 45000.75 becomes 0.75, which is 18:00.
    if (m_systemData == sdTime)
        value -= std::floor(value);
    const std::string format = Cp1252::fromUtf16(m_formatString.toStdU16String());
    return QString::fromStdU16String(Cp1252::toUtf16(Format::formatDateTime(format, value)));
}

void TRWSystem::Print()
{
    if (!ReportWorks())
        return;
    // Taken outside the callback, so the value stays the same however often printItem() calls it.
    const QString value = valueText();
    printItem([&] { return m_precedingText + value; });
}

} // namespace bexa
