#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(PreviewWidgetTest, ShowsThePageBitmapAtItsSize)
{
    ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    TReportWorks report;
    report.SetPageBorder(true);
    report.SetZoomPercent(75);
    report.BeginReport();
    report.SetFontNameSize(QStringLiteral("Arial"), 20);
    report.PrintText(QStringLiteral("MMMM"));
    report.EndReport();
    EXPECT_EQ(report.size(), QSize(612, 792));
    const QImage page = report.PreviewPage();
    ASSERT_EQ(page.size(), QSize(612, 792));
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(611, 791), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(300, 400), QColor(Qt::white));

    QImage shown(report.size(), QImage::Format_RGB32);
    shown.fill(Qt::red);
    report.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shown, page.convertToFormat(QImage::Format_RGB32));
}

TEST(PreviewWidgetTest, SmallControlShowsNothing)
{
    TReportWorks report;
    QImage shown(report.size(), QImage::Format_RGB32);
    shown.fill(Qt::red);
    report.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red));
}

} // namespace
} // namespace bexa
