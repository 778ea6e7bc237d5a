#include "report/DeviceFont.h"

#include <algorithm>

namespace bexa {

DeviceFont DeviceFont::fromSpec(const FontSpec& spec, int pixelHeight)
{
    return DeviceFont{spec.name, pixelHeight, spec.color, spec.style};
}

QFont DeviceFont::toQFont() const
{
    QFont font(name);
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold((style & fsBold) != 0);
    font.setItalic((style & fsItalic) != 0);
    font.setUnderline((style & fsUnderline) != 0);
    font.setStrikeOut((style & fsStrikeOut) != 0);
    font.setKerning(false);
    return font;
}

} // namespace bexa
