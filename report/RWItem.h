#pragma once

#include "report/FontSpec.h"
#include "report/ReportTypes.h"
#include "report/TReportWorks.h"

#include <QObject>
#include <QPointer>

namespace bexa {

// What the printable text items share: a font, an alignment on a tab position, an
// optional line feed and the report they print on.
class RWItem : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const FontSpec& Font() const { return m_font; }
    void SetFont(const FontSpec& font) { m_font = font; }
    TJustify Justify() const { return m_justify; }
    void SetJustify(TJustify justify) { m_justify = justify; }
    bool LineFeed() const { return m_lineFeed; }
    void SetLineFeed(bool lineFeed) { m_lineFeed = lineFeed; }
    float TabPosition() const { return m_tabPosition; }
    void SetTabPosition(float position) { m_tabPosition = position; }
    TReportWorks* ReportWorks() const { return m_reportWorks; }
    void SetReportWorks(TReportWorks* report) { m_reportWorks = report; }

signals:
    // A handler may still change the item before it prints.
    void OnBeforePrint();
    void OnAfterPrint();

protected:
    // Fires OnBeforePrint, prints the text the callback gives then, and fires OnAfterPrint.
    template <class TextAfterEvent>
    void printItem(TextAfterEvent&& text);

private:
    void printOn(TReportWorks& report, const QString& text);

    FontSpec m_font;
    TJustify m_justify = jLeft;
    bool m_lineFeed = false;
    float m_tabPosition = 0;
    QPointer<TReportWorks> m_reportWorks;
};

template <class TextAfterEvent>
void RWItem::printItem(TextAfterEvent&& text)
{
    if (!m_reportWorks)
        return;
    emit OnBeforePrint();
    if (m_reportWorks)
        printOn(*m_reportWorks, text());
    emit OnAfterPrint();
}

} // namespace bexa
