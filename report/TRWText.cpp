/*
 * Prints the stored text through printItem(), which receives it by callback.
 */
#include "report/TRWText.h"

namespace bexa {

void TRWText::Print()
{
    printItem([this] { return m_text; });
}

} // namespace bexa
