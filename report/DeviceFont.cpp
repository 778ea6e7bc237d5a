/*
 * Joins a FontSpec's look with a pixel height from the caller and builds a QFont from the result,
 * one style bit per attribute.
 */
#include "report/DeviceFont.h"

#include <algorithm>

namespace bexa {

DeviceFont DeviceFont::fromFont(const FontSpec& font, int pixelHeight)
{
    return DeviceFont{font.name, pixelHeight, font.color, font.style};
}

QFont DeviceFont::toQFont() const
{
    QFont font(name);
    // QFont::setPixelSize refuses sizes below 1.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold((style & fsBold) != 0);
    font.setItalic((style & fsItalic) != 0);
    font.setUnderline((style & fsUnderline) != 0);
    font.setStrikeOut((style & fsStrikeOut) != 0);
    font.setKerning(false);
    return font;
}

} // namespace bexa
