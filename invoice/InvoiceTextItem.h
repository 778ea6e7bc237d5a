#pragma once

#include "records/SettingsSections.h"
#include "report/TRWText.h"

namespace bexa {

// A printable text of the invoice form with its tag: 0 not printed, 1 printed in its
// current font, 2 or more printed after its font is read from a settings section.
class InvoiceTextItem : public TRWText {
public:
    using TRWText::TRWText;

    int Tag = 0;
    // A header item: the line whose settings it reads its layout from.
    HeaderLine Line = HeaderLine::Company;
};

} // namespace bexa
