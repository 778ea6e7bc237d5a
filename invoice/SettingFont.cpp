/*
 * Converts stored font settings and Windows colour numbers to Qt fonts and colours and back, so
 * that dialogs and widgets can work with Qt types alone.
 */
#include "invoice/SettingFont.h"

#include "invoice/LayoutContext.h"
#include "platform/gui/AnsiText.h"
#include "records/FontStyles.h"

namespace bexa::SettingFont {

QColor colorOf(int windowsColor)
{
    return windowsColor < 0 ? QColor(Qt::black) : colorFromWindows(windowsColor);
}

int windowsColorOf(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Red goes in the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

QFont fontOf(const FontSetting& setting)
{
    QFont font(AnsiText::toQString(setting.name));
    // QFont needs a positive point size; anything else, such as the -1 that pointSize returns for
    // a font sized in pixels, leaves the default.
    if (setting.size > 0)
        font.setPointSize(setting.size);
    const FontStyleSet styles = FontStyleAt(setting.style);
    font.setBold(styles.bold);
    font.setItalic(styles.italic);
    font.setUnderline(styles.underline);
    font.setStrikeOut(styles.strikeOut);
    return font;
}

FontSetting settingOf(const QFont& font, const QColor& color)
{
    const FontStyleSet styles{.bold = font.bold(),
                              .italic = font.italic(),
                              .underline = font.underline(),
                              .strikeOut = font.strikeOut()};
    return {AnsiText::fromQString(font.family()), font.pointSize(), FontStyleIndex(styles),
            windowsColorOf(color)};
}

} // namespace bexa::SettingFont
