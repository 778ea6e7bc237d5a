#pragma once

#include "records/LayoutSettings.h"

#include <QColor>
#include <QFont>

namespace bexa {

// A stored font and colour as the widgets use them, and back.
namespace SettingFont {

// Windows colour values are 0x00BBGGRR; system colours (high bit set) show as black.
QColor colorOf(int windowsColor);
int windowsColorOf(const QColor& color);

QFont fontOf(const FontSetting& setting);
// A style the font-style table lacks (any with strike-out) is stored as regular.
FontSetting settingOf(const QFont& font, const QColor& color);

} // namespace SettingFont
} // namespace bexa
