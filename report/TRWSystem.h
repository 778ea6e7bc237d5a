#pragma once

#include "report/RWItem.h"

namespace bexa {

enum TSystemData { sdPageNumber, sdDate, sdDateTime, sdTime };

// The page number, the date, the date and time or the time, after a leading text.
class TRWSystem : public RWItem {
    Q_OBJECT

public:
    using RWItem::RWItem;

    TSystemData SystemData() const { return m_systemData; }
    // A new kind brings its default format and leading text; the same kind changes nothing.
    void SetSystemData(TSystemData value);
    QString FormatString() const { return m_formatString; }
    void SetFormatString(const QString& format) { m_formatString = format; }
    QString PrecedingText() const { return m_precedingText; }
    void SetPrecedingText(const QString& text) { m_precedingText = text; }

    void Print();

private:
    QString valueText() const;

    TSystemData m_systemData = sdPageNumber;
    QString m_formatString;
    QString m_precedingText = QStringLiteral("Page ");
};

} // namespace bexa
