/*
 * Checks the page that the report control shows on screen, by comparing its bitmap's size and
 * pixels, and what the control paints, with what the layout should give. Tests that depend on the
 * paper set it on the shared printer first, and a turned page is turned back.
 */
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
    // At 75 percent an inch is 72 pixels: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_EQ(report.size(), QSize(612, 792));
    const QImage page = report.PreviewPage();
    ASSERT_EQ(page.size(), QSize(612, 792));
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(611, 791), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(300, 400), QColor(Qt::white));

    QImage shown(report.size(), QImage::Format_RGB32);
    // Red occurs nowhere on the page, so any pixel the control leaves unpainted breaks the
    // comparison.
    shown.fill(Qt::red);
    report.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shown, page.convertToFormat(QImage::Format_RGB32));
}

// Unlike a job to a file, the preview accepts a turn after BeginReport.
TEST(PreviewWidgetTest, TurningThePageWhileLayingOutKeepsDrawing)
{
    ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    TReportWorks report;
    report.BeginReport();
    report.SetOrientation(poLandscape);
    report.SetFontNameSize(QStringLiteral("Arial"), 20);
    report.PrintText(QStringLiteral("MMMM"));
    report.EndReport();
    ReportPrinter::instance().setOrientation(poPortrait);
    const QImage page = report.PreviewPage();
    ASSERT_EQ(page.size(), QSize(1056, 816));
    // Laid out on the printed page, shown at screen size.
    const int dpi = ReportPrinter::instance().resolution();
    // One inch of margin on 11 x 8.5 inches puts the right edge at 10 and the bottom at 7.5,
    // written as 15 / 2 to stay in integers.
    EXPECT_EQ(report.MarginBox(), QRect(QPoint(dpi, dpi), QPoint(10 * dpi, 15 * dpi / 2)));
    int ink = 0;
    for (int y = 96; y < 136; ++y)
        for (int x = 96; x < 200; ++x)
            ink += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(ink, 100);
}

// Nothing has been laid out, so the red must show through.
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
