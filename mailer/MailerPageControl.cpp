/*
 * Keeps the tabs compact and sets the control's height for the page shown. Nothing here reacts to
 * a page change, so the owner calls fitCurrentPage after one.
 */
#include "mailer/MailerPageControl.h"

#include <QStyle>
#include <QTabBar>

#include <algorithm>

namespace bexa {

MailerPageControl::MailerPageControl(QWidget* parent)
    : QTabWidget(parent)
{
    setFixedHeight(PageControlHeight);
    // No scrolling: every tab is shown whole.
    setUsesScrollButtons(false);
    setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 3px; }"));
    QFont tabFont = tabBar()->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.8);
    tabBar()->setFont(tabFont);
}

void MailerPageControl::fitCurrentPage(bool fill)
{
    if (fill) {
        // A fixed height is a minimum and a maximum at once, so both limits must be lifted before
        // the layout can stretch the control.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Needs a current page. A page of 150 with tabs of 20 and a frame of 2 needs 172 and gets 185;
    // a page of 200 gets 222.
    const int needed = currentWidget()->sizeHint().height() + tabBar()->sizeHint().height() + frame;
    setFixedHeight(std::max(PageControlHeight, needed));
}

} // namespace bexa
