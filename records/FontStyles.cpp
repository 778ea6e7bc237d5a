/*
 * Translates between a set of font styles and its index in FontStyleTable, by a search one way and
 * a range-checked lookup the other.
 */
#include "records/FontStyles.h"

#include <algorithm>

namespace bexa {

int FontStyleIndex(const FontStyleSet& styles)
{
    const auto found = std::find(FontStyleTable.begin(), FontStyleTable.end(), styles);
    // Index 0 is the regular set, so bold with strike-out reads back with neither style.
    return found == FontStyleTable.end() ? 0 : static_cast<int>(found - FontStyleTable.begin());
}

FontStyleSet FontStyleAt(int index)
{
    if (index < 0 || index >= static_cast<int>(FontStyleTable.size()))
        return {};
    return FontStyleTable[static_cast<std::size_t>(index)];
}

} // namespace bexa
