/*
 * Checks how a report turns units, margins, fonts and zoom into pixel positions, and how the
 * cursor moves across a page. Each test sets properties, brackets its output with BeginReport and
 * EndReport, and compares the cursor or the calls recorded by the canvas with numbers worked out
 * by hand. Margins and positions scale with the printer's resolution, so tests that need finer
 * pixels swap in a 600 dpi printer before they begin.
 */
#include "RecordingReport.h"
#include "report/FixedTextMetrics.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bexa::test {
namespace {

// A printer at screen resolution, so the pixels below are also the screen's at 100 %.
class PageModelTest : public RecordingReport {
protected:
    // Letter paper at 96 dpi is 816 x 1056 pixels. With one-inch margins the margin box runs from
    // (96, 96) to (720, 960), the numbers most tests below are built on.
    PageModelTest() : RecordingReport(letterAt(96)) {}
};

TEST_F(PageModelTest, NewInstanceHasLetterPageAndInchMargins)
{
    TReportWorks fresh;
    EXPECT_EQ(fresh.PageWidth(), 816);
    EXPECT_EQ(fresh.PageHeight(), 1056);
    EXPECT_EQ(fresh.TopMargin(), 1.0f);
    EXPECT_EQ(fresh.BottomMargin(), 1.0f);
    EXPECT_EQ(fresh.LeftMargin(), 1.0f);
    EXPECT_EQ(fresh.RightMargin(), 1.0f);
    EXPECT_EQ(fresh.CurrentPage(), 1);
    EXPECT_EQ(fresh.PageNum(), 1);
    EXPECT_EQ(fresh.PageTotal(), 1);
    EXPECT_EQ(fresh.PrintPageFirst(), 1);
    EXPECT_EQ(fresh.PrintPageLast(), 999);
    EXPECT_EQ(fresh.ZoomPercent(), 100);
    EXPECT_EQ(fresh.Units(), uInch);
    EXPECT_EQ(fresh.Destination(), dPreview);
    EXPECT_FALSE(fresh.Running);
    EXPECT_EQ(fresh.HeaderRule, 0);
    EXPECT_TRUE(fresh.TableLines && fresh.TableHeader && fresh.CellWrap);
    EXPECT_EQ(fresh.size(), QSize(100, 105));
}

struct MarginCase {
    TUnits units;
    float margin;
    int pixels;
};

// Every destination lays out on the printed page, the preview too.
TEST_F(PageModelTest, MarginsConvertFromEachUnit)
{
    usePrinter(letterAt(600));
    // The expected pixels are the margin in inches times 600, rounded: 10 mm is 10 / 25.4 * 600 =
    // 236.2, so 236, and 18 points are 18 / 72 * 600 = 150.
    const MarginCase cases[] = {
        {uInch, 1.0f, 600},  {uMM, 25.4f, 600},   {uPoint, 72.0f, 600}, {uInch, 0.5f, 300},
        {uMM, 10.0f, 236},   {uPoint, 18.0f, 150}, {uInch, 0.625f, 375},
    };
    for (const MarginCase& c : cases) {
        for (const TDestination destination : {dPreview, dPrinter, dFile}) {
            report.SetDestination(destination);
            report.SetUnits(c.units);
            report.SetTopMargin(c.margin);
            report.SetBottomMargin(c.margin);
            report.SetLeftMargin(c.margin);
            report.SetRightMargin(c.margin);
            report.BeginReport();
            const QSize page(5100, 6600);
            EXPECT_EQ(QSize(report.PageWidth(), report.PageHeight()), page);
            const QRect box = report.MarginBox();
            EXPECT_EQ(box.left(), c.pixels) << destination << " " << c.units << " " << c.margin;
            EXPECT_EQ(box.top(), c.pixels);
            // The right and bottom of the box are the margin positions themselves, with no pixel
            // taken off: 5100 - 600 = 4500 for one inch.
            EXPECT_EQ(box.right(), page.width() - c.pixels);
            EXPECT_EQ(box.bottom(), page.height() - c.pixels);
            EXPECT_EQ(report.Cursor(), box.topLeft());
            report.EndReport();
        }
    }
}

// Canvas coordinates start at the printable area, here 50 and 60 pixels into the sheet, so that
// strip is subtracted from each margin. A top margin of 0.05 inch is 30 pixels, and 30 - 60 is
// raised to 0. The margin property itself keeps the value that was set.
TEST_F(PageModelTest, MarginInsideUnprintableStripEndsAtCanvasEdge)
{
    usePrinter(letterAt(600, QPoint(50, 60)));
    report.SetDestination(dPrinter);
    report.SetTopMargin(0.05f);
    report.BeginReport();
    EXPECT_EQ(report.MarginBox().top(), 0);
    EXPECT_EQ(report.MarginBox().left(), 600 - 50);
    EXPECT_EQ(report.MarginBox().bottom(), 6600 - 600 - 60);
    EXPECT_EQ(report.TopMargin(), 0.05f);
    report.EndReport();
}

// Positions count from the top left of the margin box. GotoXY(-1, 100) ends at its left and bottom
// edges, and GotoX(9) would be 96 + 864 = 960 but stops at the right edge, 720, leaving the
// vertical position alone.
TEST_F(PageModelTest, GotoClampsToTheMarginBox)
{
    report.BeginReport();
    report.GotoXY(-1, 100);
    EXPECT_EQ(report.Cursor(), QPoint(96, 960));
    report.GotoXY(2.5f, 0.5f);
    EXPECT_EQ(report.Cursor(), QPoint(96 + 240, 96 + 48));
    report.GotoX(9);
    EXPECT_EQ(report.Cursor(), QPoint(720, 144));
    report.EndReport();
}

// Outside a report a page size that was set stays as it is. While one is running, either setter
// causes the page to be measured afresh from the printer, so the 100 is lost and both dimensions
// are again those of the paper.
TEST_F(PageModelTest, PageSizeSetDuringAReportIsMeasuredAgain)
{
    usePrinter(letterAt(600));
    report.SetPageHeight(500);
    EXPECT_EQ(report.PageHeight(), 500);
    report.SetDestination(dPrinter);
    report.BeginReport();
    const struct {
        void (TReportWorks::*setter)(int);
    } cases[] = {{&TReportWorks::SetPageHeight}, {&TReportWorks::SetPageWidth}};
    for (const auto& c : cases) {
        // Moves the cursor off the corner first, so that its return to the top left of the margin
        // box shows.
        report.GotoXY(2, 3);
        (report.*c.setter)(100);
        EXPECT_EQ(QSize(report.PageWidth(), report.PageHeight()), QSize(5100, 6600));
        EXPECT_EQ(report.MarginBox(), QRect(QPoint(600, 600), QPoint(4500, 6000)));
        EXPECT_EQ(report.Cursor(), QPoint(600, 600));
    }
    report.EndReport();
}

TEST_F(PageModelTest, CursorAndPenFollowEachOther)
{
    report.BeginReport();
    report.GotoBottom();
    EXPECT_EQ(report.Cursor(), QPoint(96, 960));
    EXPECT_EQ(previewCanvas().penPos(), QPoint(96, 960));
    previewCanvas().moveTo(QPoint(300, 400));
    report.CursorFromPen();
    EXPECT_EQ(report.Cursor(), QPoint(300, 400));
    // Takes the pen away from the cursor, so that PenToCursor has a difference to undo.
    previewCanvas().moveTo(QPoint(5, 5));
    report.PenToCursor();
    EXPECT_EQ(previewCanvas().penPos(), QPoint(300, 400));
    report.EndReport();
}

TEST_F(PageModelTest, NewLineAdvancesByTextHeightPlusTenPercent)
{
    // Fixed metrics: a cell is 1.5 times the em height in pixels.
    const struct {
        // At 96 dpi, size 10 gives an em of 13 pixels and a cell of 19 (13 * 1.5 = 19.5, cut off);
        // ten percent of that is 1.9, rounded to 2, which makes an advance of 21.
        int size;
        int advance;
    } cases[] = {{10, 19 + 2}, {12, 24 + 2}, {15, 30 + 3}, {8, 16 + 2}};
    for (const auto& c : cases) {
        report.BeginReport();
        report.SetFontSize(c.size);
        report.GotoXY(1, 1);
        report.NewLine();
        EXPECT_EQ(report.Cursor(), QPoint(96, 96 + 96 + c.advance)) << c.size;
        EXPECT_EQ(report.LineNum(), 2);
        report.EndReport();
    }
}

// The position comes from the line number, not from the cursor, so the GotoXY in between has no
// effect on the third NewLine. Five lines per inch are 19.2 pixels each, and 3 * 19.2 = 57.6 gives
// 58; adding up rounded steps of 19 would give 57.
TEST_F(PageModelTest, LinesPerInchLiesOnAFixedGrid)
{
    report.SetLineMeasure(lmLinesPerInch);
    report.SetLinesPerInch(5);
    report.BeginReport();
    report.NewLine();
    report.NewLine();
    report.GotoXY(3, 4);
    report.NewLine();
    EXPECT_EQ(report.Cursor(), QPoint(96, 96 + 58));
    report.EndReport();
}

// With zero lines per inch a NewLine advances a full inch, from 96 to 192, as one line per inch
// would.
TEST_F(PageModelTest, LinesPerInchOfZeroIsNoDivision)
{
    report.SetLineMeasure(lmLinesPerInch);
    report.SetLinesPerInch(0);
    report.BeginReport();
    report.NewLine();
    EXPECT_EQ(report.Cursor(), QPoint(96, 192));
    report.EndReport();
}

// The cursor would still lie above the bottom margin after the NewLine; what forces the new page
// is that a whole line no longer fits below it. The break puts the cursor back at the top left and
// restarts the line count.
TEST_F(PageModelTest, AutoPageStartsANewPageBelowTheBottomMargin)
{
    report.SetAutoPage(true);
    report.BeginReport();
    report.GotoXY(0, 8.6f);
    EXPECT_EQ(report.PageNum(), 1);
    report.NewLine(); // 921 + 21 = 942, and 942 + 19 > 960
    EXPECT_EQ(report.PageNum(), 2);
    EXPECT_EQ(report.Cursor(), QPoint(96, 96));
    EXPECT_EQ(report.LineNum(), 1);
    report.EndReport();
    EXPECT_EQ(report.PageTotal(), 2);
}

// A character is 6 pixels wide here. Right and centre justification work around the cursor: at x =
// 288, "abcd" starts 24 pixels to the left and "abcde" half of 30. PrintCenter and PrintRight
// ignore the cursor's x and use the margin box, which is 624 pixels wide.
TEST_F(PageModelTest, TextMovesTheCursorAndJustifies)
{
    report.BeginReport();
    report.PrintText(QStringLiteral("abc"));
    EXPECT_EQ(report.Cursor(), QPoint(96 + 18, 96));
    report.GotoX(2);
    report.PrintJustified(jRight, QStringLiteral("abcd"));
    // PrintJustified moves the cursor to where its text starts, so the reference position has to
    // be set again.
    report.GotoX(2);
    report.PrintJustified(jCenter, QStringLiteral("abcde"));
    report.PrintCenter(QStringLiteral("ab"));
    report.PrintRight(QStringLiteral("ab"));
    report.EndReport();
    const auto texts = previewCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].from, QPoint(96, 96));
    EXPECT_EQ(texts[1].from.x(), 288 - 24);
    EXPECT_EQ(texts[2].from.x(), 288 - 15);
    EXPECT_EQ(texts[3].from.x(), 96 + (624 - 12) / 2);
    EXPECT_EQ(texts[4].from.x(), 720 - 12);
    EXPECT_FALSE(texts[0].brush.clear);
}

// One inch is 96 pixels. "abcd" needs 24 and keeps the report font, while 30 characters need 180
// and get a smaller one. The right-justified text must end at 384, the cursor position, measured
// with the font it was really drawn in.
TEST_F(PageModelTest, TextWithinABoxShrinksOnlyWhenItIsWider)
{
    const QString wide(30, QLatin1Char('w'));
    report.BeginReport();
    const DeviceFont reportFont = previewCanvas().font();
    report.GotoX(1);
    report.PrintJustifiedWithin(jLeft, QStringLiteral("abcd"), 1.0f);
    report.GotoX(1);
    report.PrintJustifiedWithin(jLeft, wide, 1.0f);
    report.GotoX(3);
    report.PrintJustifiedWithin(jRight, wide, 1.0f);
    report.EndReport();
    const auto texts = previewCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].font, reportFont);
    EXPECT_EQ(texts[0].from.x(), 192);
    FixedTextMetrics metrics;
    for (std::size_t i : {1u, 2u}) {
        EXPECT_LT(std::abs(texts[i].font.pixelHeight), std::abs(reportFont.pixelHeight));
        EXPECT_LE(metrics.width(texts[i].font, wide), 96);
    }
    EXPECT_EQ(texts[2].from.x(), 384 - metrics.width(texts[2].font, wide));
}

TEST_F(PageModelTest, TransparentTextHasAClearBrush)
{
    report.SetTextStyle(tsTransparent);
    report.BeginReport();
    report.PrintText(QStringLiteral("x"));
    report.EndReport();
    EXPECT_TRUE(previewCanvas().callsOf(DrawCall::Text).at(0).brush.clear);
    // The clear brush is used for the text alone; the canvas has its filled brush back afterwards.
    EXPECT_FALSE(previewCanvas().brush().clear);
}

// The preview shows page 1 while the output goes to page 2, so no text is drawn. PrintJustified
// still moves the cursor to the start of its text, but PrintText leaves it there instead of
// advancing by 24 pixels.
TEST_F(PageModelTest, FilteredPageMovesButDoesNotDraw)
{
    report.SetCurrentPage(1);
    report.BeginReport();
    report.NewPage();
    report.GotoX(2);
    report.PrintJustified(jRight, QStringLiteral("abcd"));
    EXPECT_EQ(report.Cursor().x(), 288 - 24);
    report.PrintText(QStringLiteral("abcd"));
    EXPECT_EQ(report.Cursor().x(), 288 - 24);
    report.EndReport();
    EXPECT_TRUE(previewCanvas().callsOf(DrawCall::Text).empty());
}

// BoldOff does not simply undo BoldOn: the italic style set before it is gone too.
TEST_F(PageModelTest, BoldOffClearsEveryStyle)
{
    report.SetFontStyle(fsItalic);
    report.BoldOn();
    EXPECT_EQ(report.ReportFont().style, unsigned{fsItalic | fsBold});
    report.BoldOff();
    EXPECT_EQ(report.ReportFont().style, 0u);
}

// The zoom changes only how large the preview shows the printed page: its layout, fonts
// and page breaks are the printer's.
TEST_F(PageModelTest, HalfZoomShowsThePrintedPageAtHalfSize)
{
    usePrinter(letterAt(600));
    for (const int zoom : {50, 100}) {
        report.SetZoomPercent(zoom);
        report.BeginReport();
        EXPECT_EQ(QSize(report.PageWidth(), report.PageHeight()), QSize(5100, 6600));
        // At 50 % the preview is 408 x 528 pixels. The scale maps the last page pixel onto the
        // last preview pixel, hence 407 / 5099 across and not 408 / 5100.
        const QSize shown = QSize(816, 1056) * zoom / 100;
        EXPECT_EQ(factory->preview.pageSize(), shown);
        EXPECT_EQ(factory->preview.drawingScale(),
                  QPointF((shown.width() - 1) / 5099.0, (shown.height() - 1) / 6599.0));
        EXPECT_EQ(previewCanvas().font().name, report.ReportFont().name);
        // A 10 point font at 600 dpi is 83.3 pixels high, and the value is the same at both zooms
        // because only the drawing scale changes.
        EXPECT_EQ(previewCanvas().font().pixelHeight, 83);
        EXPECT_EQ(report.MarginBox().topLeft(), QPoint(600, 600));
        report.EndReport();
    }
}

TEST_F(PageModelTest, PrinterFontKeepsItsPointSize)
{
    usePrinter(letterAt(600));
    report.SetDestination(dPrinter);
    report.SetFontNameSize(QStringLiteral("Times New Roman"), 12);
    report.BeginReport();
    // 12 points at 600 dpi are 12 / 72 * 600 = 100 pixels.
    EXPECT_EQ(jobCanvas().font().pixelHeight, 100);
    EXPECT_EQ(jobCanvas().font().name, QStringLiteral("Times New Roman"));
    report.EndReport();
}

// ZoomScale rounds: 80 % of 96 is 76.8, giving 77. A zoom of 0 is raised to 1. AddPercent limits
// the percentage to 0 to 100, so 150 doubles the 20 and -5 leaves it unchanged.
TEST_F(PageModelTest, ZoomScaleAndAddPercent)
{
    report.SetZoomPercent(80);
    EXPECT_EQ(report.ZoomScale(96), 77);
    report.SetZoomPercent(0);
    EXPECT_EQ(report.ZoomPercent(), 1);
    EXPECT_EQ(TReportWorks::AddPercent(20, 10), 22);
    EXPECT_EQ(TReportWorks::AddPercent(20, 0), 20);
    EXPECT_EQ(TReportWorks::AddPercent(20, 150), 40);
    EXPECT_EQ(TReportWorks::AddPercent(20, -5), 20);
}

} // namespace
} // namespace bexa::test
