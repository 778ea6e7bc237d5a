/*
 * Checks that the hint delay handed to HintStyle is what Qt is told, first on a style alone, then
 * after apply() has put it on the running application together with the yellow background.
 */
#include "platform/gui/HintStyle.h"

#include <QApplication>
#include <QToolTip>

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(HintStyle, ShowsYellowHintsAfterTheWindowsDelay)
{
    HintStyle style(500);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, nullptr, nullptr), 500);

    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // The application object outlives this test, so its style sheet is put back at the end.
    const QString oldSheet = application->styleSheet();
    HintStyle::apply(*application, 1000);
    EXPECT_EQ(application->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1000);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 192));
    application->setStyleSheet(oldSheet);
}

} // namespace
} // namespace bexa
