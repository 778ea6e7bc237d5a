/*
 * Prints an item's text on a report, setting font and tab position before the text that depends on
 * them.
 */
#include "report/RWItem.h"

#include "report/TReportWorks.h"

namespace bexa {

void RWItem::printOn(TReportWorks& report, const QString& text)
{
    report.SetReportFont(m_font);
    report.GotoX(m_tabPosition);
    report.PrintJustified(m_justify, text);
    if (m_lineFeed)
        report.NewLine();
}

} // namespace bexa
