/*
 * Overrides the tool tip delay in a proxy style and passes all other hints to the base style. The
 * colours are set apart from it, through the tool tip palette and the application's style sheet.
 */
#include "platform/gui/HintStyle.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

namespace bexa {

HintStyle::HintStyle(int delayMs)
    : m_delayMs(delayMs)
{
}

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return m_delayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void HintStyle::apply(QApplication& application, int delayMs)
{
    // The application takes ownership of the style.
    application.setStyle(new HintStyle(delayMs));
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 192));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    // Appended to the present sheet, so rules set earlier stay in force.
    application.setStyleSheet(application.styleSheet()
                              + QStringLiteral("QToolTip { background-color: #ffffc0; color: black;"
                                               " border: 1px solid black; border-radius: 4px;"
                                               " padding: 2px; }"));
}

} // namespace bexa
