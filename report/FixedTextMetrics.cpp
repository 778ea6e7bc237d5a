/*
 * Computes text sizes from the pixel height and the character count, without looking at glyphs.
 */
#include "report/FixedTextMetrics.h"

#include <algorithm>

namespace bexa {

int FixedTextMetrics::characterWidth(int pixelHeight)
{
    return std::max(1, pixelHeight / 2);
}

int FixedTextMetrics::cellHeight(int pixelHeight)
{
    // Integer halves round down: height 11 gives a cell of 11 + 5 = 16 and characters 5 wide.
    return pixelHeight + pixelHeight / 2;
}

int FixedTextMetrics::width(const DeviceFont& font, QStringView text) const
{
    return static_cast<int>(text.size()) * characterWidth(font.pixelHeight);
}

int FixedTextMetrics::height(const DeviceFont& font) const
{
    return cellHeight(font.pixelHeight);
}

int FixedTextMetrics::ascent(const DeviceFont& font) const
{
    return font.pixelHeight;
}

} // namespace bexa
