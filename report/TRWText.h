#pragma once

#include "report/RWItem.h"

namespace bexa {

// A fixed or caller-set text printed with its font at its position in one call.
class TRWText : public RWItem {
    Q_OBJECT

public:
    using RWItem::RWItem;

    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }

    void Print();

private:
    QString m_text;
};

} // namespace bexa
