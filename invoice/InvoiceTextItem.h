#pragma once

#include "report/TRWText.h"

#include <string>

namespace bexa {

// A printable text of the invoice form with its tag: 0 not printed, 1 printed in its
// current font, 2 or more printed after its font is read from a settings section.
class InvoiceTextItem : public TRWText {
public:
    using TRWText::TRWText;

    int Tag = 0;
    // The settings section a header line reads its layout from.
    std::string Section;
};

} // namespace bexa
