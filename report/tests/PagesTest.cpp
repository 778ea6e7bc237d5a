/*
 * Checks which pages of a report reach the printer, file or preview, what is drawn on them, and
 * how errors, aborts and events behave along the way. Most tests lay out a report through the
 * fixture and then read back two records: the job events of the output and the drawing calls of
 * its canvas. The canvas keeps its calls from one report to the next, so a test that runs several
 * clears it in between or picks out the calls it wants. Fakes declared further down stand in for a
 * failing printer and for a user who aborts.
 */
#include "RecordingReport.h"

#include "report/ReportError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bexa::test {
namespace {

// A printer at screen resolution, so the pixels below are also the screen's at 100 %.
class PagesTest : public RecordingReport {
protected:
    PagesTest() : RecordingReport(letterAt(96)) {}

    // Three pages, each with one text naming it.
    void layThreePages()
    {
        report.BeginReport();
        for (int page = 1; page <= 3; ++page) {
            // BeginReport already opens page 1, so NewPage is called only between pages.
            if (page > 1)
                report.NewPage();
            report.PrintText(QStringLiteral("page %1").arg(page));
        }
        report.EndReport();
    }
};

// All three pages are laid out and counted, but page 1 is outside the range and gets no sheet.
// Sheets are numbered from 1 within the job, so page 2 lands on sheet 1.
TEST_F(PagesTest, PageRangeSendsOnlyItsPagesOnSheetsOfTheirOwn)
{
    report.SetDestination(dPrinter);
    report.SetTitle(QStringLiteral("Invoice"));
    report.SetPrintPageFirst(2);
    report.SetPrintPageLast(3);
    layThreePages();
    EXPECT_EQ(factory->job.events(),
              (QStringList{"begin Invoice", "sheet 1", "sheet 2", "end"}));
    const auto texts = jobCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("page 2"));
    EXPECT_EQ(texts[0].sheet, 1);
    EXPECT_EQ(texts[1].text, QStringLiteral("page 3"));
    EXPECT_EQ(texts[1].sheet, 2);
    EXPECT_EQ(report.PageTotal(), 3);
    EXPECT_FALSE(report.Running);
}

// The range lies beyond the last page, so the job is opened and closed without a single sheet.
TEST_F(PagesTest, RangeWithoutPagesStillStartsAndEndsTheJob)
{
    report.SetDestination(dFile);
    report.SetPrintPageFirst(5);
    report.SetPrintPageLast(6);
    layThreePages();
    EXPECT_EQ(factory->job.events(), (QStringList{"begin ", "end"}));
    EXPECT_EQ(factory->job.sheets(), 0);
}

TEST_F(PagesTest, PreviewDrawsOnlyTheCurrentPageAndNavigates)
{
    // This first run brings the page total to 3, which the page selection is limited to. The
    // canvas is then cleared so that only the second run, with page 3 selected, is examined.
    layThreePages();
    report.SetCurrentPage(3);
    previewCanvas().clear();
    layThreePages();
    const auto texts = previewCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("page 3"));
    EXPECT_EQ(report.PageTotal(), 3);
    // Navigation stops at both ends: NextPage on page 3 stays there, 0 becomes 1 and 7 becomes 3.
    report.NextPage();
    EXPECT_EQ(report.CurrentPage(), 3);
    report.PriorPage();
    EXPECT_EQ(report.CurrentPage(), 2);
    report.SetCurrentPage(0);
    EXPECT_EQ(report.CurrentPage(), 1);
    report.SetCurrentPage(7);
    EXPECT_EQ(report.CurrentPage(), 3);
    report.FirstPage();
    EXPECT_EQ(report.CurrentPage(), 1);
    report.LastPage();
    EXPECT_EQ(report.CurrentPage(), 3);
}

// Starting a preview page fills it with one white rectangle of full page size. The border option
// changes only the pen of that rectangle, black instead of white, and the canvas pen is black
// again afterwards in both cases.
TEST_F(PagesTest, PreviewPageIsClearedAndFramedOnRequest)
{
    for (const bool border : {false, true}) {
        previewCanvas().clear();
        report.SetPageBorder(border);
        report.BeginReport();
        report.EndReport();
        const auto rects = previewCanvas().callsOf(DrawCall::Rectangle);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].rect, QRect(0, 0, 816, 1056));
        EXPECT_EQ(rects[0].pen.color, border ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(rects[0].brush.color, QColor(Qt::white));
        EXPECT_EQ(previewCanvas().pen().color, QColor(Qt::black));
    }
}

// The preview draws the printer's rules, scaled down to the screen.
TEST_F(PagesTest, RuleWidthsAtScreenAndPrinterResolution)
{
    usePrinter(letterAt(600));
    // at600 is the pen width in printer pixels, and at96 what remains of it on a 96 dpi screen.
    // The preview scale is 1055 / 6599, about 0.16, so a thick rule of 40 becomes 6.4 and counts
    // as 6, while the default of 1 becomes 0.16 and is raised to 1.
    const struct {
        TLineWidth width;
        int at96;
        int at600;
    } cases[] = {{lwDefault, 1, 1}, {lwFine, 1, 6},   {lwNormal, 2, 12},
                 {lwDouble, 4, 24},  {lwThick, 6, 40}, {lwHeavy, 10, 60}};
    for (const auto& c : cases) {
        for (const TDestination destination : {dPreview, dPrinter}) {
            RecordingCanvas& canvas = destination == dPreview ? previewCanvas() : jobCanvas();
            // Drops the calls of the previous width, so that exactly one line is left to check.
            canvas.clear();
            report.SetDestination(destination);
            report.SetLineWidth(c.width);
            report.BeginReport();
            report.GotoXY(1, 1);
            report.HorzLine();
            const QPoint cursor = report.Cursor();
            // The rule's width applies to that one line; the pen is back at 1 while the report is
            // still running.
            EXPECT_EQ(canvas.pen().width, 1);
            report.EndReport();
            const auto rules = canvas.callsOf(DrawCall::Line);
            ASSERT_EQ(rules.size(), 1u);
            EXPECT_EQ(rules[0].pen.width, c.at600) << c.width;
            // The rule runs from margin to margin at the cursor's height. GotoXY had put the
            // cursor at x = 1200, yet the line starts at 600, and the cursor is left at that end.
            EXPECT_EQ(rules[0].from, QPoint(600, 1200));
            EXPECT_EQ(rules[0].to, QPoint(4500, 1200));
            EXPECT_EQ(cursor, QPoint(600, 1200));
        }
        // Never thinner than one screen pixel.
        EXPECT_EQ(std::max(1L, std::lround(c.at600 * factory->preview.drawingScale().y())), c.at96) << c.width;
    }
}

// The first rule is drawn at the cursor, one inch below the margin at 192, and the second 3 pixels
// further down.
TEST_F(PagesTest, DoubleLineLeavesTheCursorOnTheLowerRule)
{
    report.BeginReport();
    report.GotoXY(0, 1);
    report.DoubleLine();
    EXPECT_EQ(report.Cursor(), QPoint(96, 195));
    report.EndReport();
    const auto rules = previewCanvas().callsOf(DrawCall::Line);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].from.y(), 192);
    EXPECT_EQ(rules[1].from.y(), 195);
}

// A picture counts as 96 dpi, so 96 x 48 pixels are 1 x 0.5 inch and take 300 x 150 pixels at 300
// dpi. The margin box runs from 300 to 2250 across, which puts the right-justified picture at 1950
// and the centred one at 1125.
TEST_F(PagesTest, PicturesKeepTheirScreenSize)
{
    const QImage picture(96, 48, QImage::Format_RGB32);
    usePrinter(letterAt(300));
    report.SetDestination(dPrinter);
    report.BeginReport();
    report.PrintPicture(picture);
    report.PrintPictureJustified(jRight, picture);
    report.PrintPictureJustified(jCenter, picture);
    report.EndReport();
    const auto pictures = jobCanvas().callsOf(DrawCall::Picture);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].rect, QRect(300, 300, 300, 150));
    EXPECT_EQ(pictures[1].rect.topLeft(), QPoint(2250 - 300, 300));
    EXPECT_EQ(pictures[2].rect.left(), 300 + (1950 - 300) / 2);

    // A 50 % preview draws the printed picture scaled to 48 x 24 screen pixels.
    report.SetDestination(dPreview);
    report.SetZoomPercent(50);
    report.BeginReport();
    report.PrintPicture(picture);
    // Printing a picture leaves the cursor at its top left corner and does not move below it.
    EXPECT_EQ(report.Cursor(), QPoint(300, 300));
    report.EndReport();
    const QRect drawn = previewCanvas().callsOf(DrawCall::Picture).at(0).rect;
    EXPECT_EQ(drawn, QRect(300, 300, 300, 150));
    const QPointF scale = factory->preview.drawingScale();
    EXPECT_EQ(QRectF(drawn.x() * scale.x(), drawn.y() * scale.y(), drawn.width() * scale.x(),
                     drawn.height() * scale.y())
                  .toRect(),
              QRect(48, 48, 48, 24));
}

// Coordinates count from the margins in report units, and a corner outside the margin box is
// pulled back to its edge. The calls build on one another: each shape moves the cursor, and LineTo
// starts from where the ellipse left it, at (192, 144).
TEST_F(PagesTest, ShapesInUnitsAreClampedToTheMargins)
{
    report.BeginReport();
    report.RoundRect(0, 0, 2, 1, 0.25f, 0.25f);
    // RoundRect leaves the cursor at the corner size measured from the margins: 0.25 inch is 24
    // pixels, and 96 + 24 = 120.
    EXPECT_EQ(report.Cursor(), QPoint(120, 120));
    report.Rectangle(0, 0, 1, 1);
    report.Ellipse(-1, -1, 1, 0.5f);
    report.LineTo(10, 10);
    EXPECT_EQ(report.Cursor(), QPoint(720, 960));
    // The last two numbers are the opposite corner, not a size: from (1, 1) to (2, 3) is 1 x 2
    // inches, or 96 x 192 pixels.
    report.DrawPicture(QImage(10, 10, QImage::Format_RGB32), 1, 1, 2, 3);
    EXPECT_EQ(report.Cursor(), QPoint(192, 192));
    report.EndReport();
    const auto& calls = previewCanvas().calls();
    const auto round = previewCanvas().callsOf(DrawCall::RoundRect).at(0);
    // QRect built from two points includes both, so a width of 192 pixels starting at 96 ends at
    // 287.
    EXPECT_EQ(round.rect, QRect(QPoint(96, 96), QPoint(287, 191)));
    EXPECT_EQ(round.corner, QSize(24, 24));
    // The first recorded rectangle is the cleared page, so the one drawn by the test is taken from
    // the end.
    EXPECT_EQ(previewCanvas().callsOf(DrawCall::Rectangle).back().rect, QRect(96, 96, 96, 96));
    EXPECT_EQ(previewCanvas().callsOf(DrawCall::Ellipse).at(0).rect, QRect(96, 96, 96, 48));
    const auto line = previewCanvas().callsOf(DrawCall::Line).at(0);
    EXPECT_EQ(line.from, QPoint(192, 144));
    EXPECT_EQ(line.to, QPoint(720, 960));
    EXPECT_EQ(calls.back().rect, QRect(192, 192, 96, 192));
}

// The four cases name the same rectangle by each of its corners in turn. With three shapes per
// case, 12 calls must all cover the same 96 x 48 pixels.
TEST_F(PagesTest, ShapeCornersInAnyOrderCoverTheSamePixels)
{
    const struct {
        float x1, y1, x2, y2;
    } cases[] = {{0, 0, 1, 0.5f}, {1, 0.5f, 0, 0}, {1, 0, 0, 0.5f}, {0, 0.5f, 1, 0}};
    report.BeginReport();
    for (const auto& c : cases) {
        report.Rectangle(c.x1, c.y1, c.x2, c.y2);
        report.Ellipse(c.x1, c.y1, c.x2, c.y2);
        report.RoundRect(c.x1, c.y1, c.x2, c.y2, 0, 0);
    }
    report.EndReport();
    int shapes = 0;
    for (const DrawCall& call : previewCanvas().calls()) {
        if (call.kind == DrawCall::Rectangle && call.rect.size() == QSize(816, 1056))
            continue; // the cleared page
        if (call.kind == DrawCall::Rectangle || call.kind == DrawCall::Ellipse || call.kind == DrawCall::RoundRect) {
            EXPECT_EQ(call.rect, QRect(96, 96, 96, 48)) << call.kind;
            ++shapes;
        }
    }
    EXPECT_EQ(shapes, 12);
}

// No report is running here, yet the pen set on the report reaches the preview canvas at once, and
// ResetPen restores the default one.
TEST_F(PagesTest, SetPenIgnoresTheFilter)
{
    report.SetPen(Qt::red, 3, Qt::DashLine, pmXor);
    EXPECT_EQ(previewCanvas().pen(), (PenSpec{Qt::red, 3, Qt::DashLine, pmXor}));
    report.ResetPen();
    EXPECT_EQ(previewCanvas().pen(), PenSpec{});
}

// The message depends on the type of the exception, not on its own text, which is why "x" appears
// in none of them. Types without a message of their own, such as EPrinter, get the general one.
TEST_F(PagesTest, ErrorTexts)
{
    const struct {
        std::exception_ptr error;
        const char* text;
    } cases[] = {
        {std::make_exception_ptr(EDivByZero("x")), "Divide by zero error"},
        {std::make_exception_ptr(ERangeError("x")), "Range error"},
        {std::make_exception_ptr(EIntOverflow("x")), "Integer overflow error"},
        {std::make_exception_ptr(EInvalidOp("x")), "Invalide operation error"},
        {std::make_exception_ptr(EZeroDivide("x")), "Divide by zero error"},
        {std::make_exception_ptr(EOverflow("x")), "Overflow error"},
        {std::make_exception_ptr(EUnderflow("x")), "Underflow error"},
        {std::make_exception_ptr(EOutOfMemory()), "Out of memory error"},
        {std::make_exception_ptr(std::bad_alloc()), "Out of memory error"},
        {std::make_exception_ptr(EPrinter("x")), "Unhandled Exception Error occurred"},
        {std::make_exception_ptr(std::runtime_error("x")), "Unhandled Exception Error occurred"},
    };
    for (const auto& c : cases) {
        messages.clear();
        try {
            // Rethrowing hands ShowError the original object, so it can still tell the derived
            // type through the std::exception reference.
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            report.ShowError(error);
        }
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.text)});
    }
}

// A printer that fails at every step of its job.
class FailingPrinter : public RecordingOutput {
public:
    FailingPrinter() : RecordingOutput(letterAt(600)) {}
    void beginJob(const QString&) override { throw EPrinter("no printer"); }
    // A different type from the one beginJob throws: it would show as "Divide by zero error", so
    // the text in the box tells which failure was reported.
    void beginSheet() override { throw EZeroDivide("sheet"); }
    void endJob() override { throw EPrinter("no printer"); }
};

// Gives the preview a working output and every other destination a new failing printer.
class FailingFactory : public ReportOutputFactory {
public:
    std::unique_ptr<ReportOutput> create(TDestination destination, const std::filesystem::path&) override
    {
        if (destination == dPreview)
            return std::make_unique<RecordingOutput>(letterAt(600));
        return std::make_unique<FailingPrinter>();
    }
};

// Several steps of each job throw, but a report shows only its first error. The count equals the
// run number, so the second report shows its own box again, and the preview run that follows adds
// none.
TEST_F(PagesTest, OneErrorBoxPerReport)
{
    report.SetOutputFactory(std::make_unique<FailingFactory>());
    report.SetDestination(dPrinter);
    for (int run = 1; run <= 2; ++run) {
        layThreePages();
        EXPECT_EQ(messages.size(), run);
    }
    EXPECT_EQ(messages.front(), QStringLiteral("Unhandled Exception Error occurred"));
    report.SetDestination(dPreview);
    layThreePages();
    EXPECT_EQ(messages.size(), 2);
}

// Asks for an abort as soon as the given page has started; reportStarted resets the count, so the
// sink can serve several reports.
class AbortAfter : public ReportProgressSink {
public:
    explicit AbortAfter(int page) : m_page(page) {}
    void reportStarted() override { m_last = 0; }
    void pageStarted(int page) override { m_last = page; }
    bool aborted() const override { return m_last >= m_page; }
    void reportGone() override {}

private:
    int m_page;
    int m_last = 0;
};

// The abort takes effect when page 2 starts: its sheet is already open, but its text is not drawn,
// page 3 is never counted, and the job finishes with "abort" in place of "end".
TEST_F(PagesTest, AbortDiscardsTheJobAndStopsDrawing)
{
    AbortAfter sink(2);
    report.SetProgressSink(&sink);
    report.SetDestination(dFile);
    layThreePages();
    EXPECT_EQ(factory->job.events(), (QStringList{"begin ", "sheet 1", "sheet 2", "abort"}));
    const auto texts = jobCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("page 1"));
    EXPECT_EQ(report.PageTotal(), 2);
    // The sink is a local variable and the report outlives it, so it has to be detached before the
    // test returns.
    report.SetProgressSink(nullptr);
}

// OnPrint comes first, while Running is still false, hence "print0". Page 1 raises OnFirstPage
// only; OnNewPage follows for pages 2 and 3, with PageNum already advanced.
TEST_F(PagesTest, EventsFireInOrder)
{
    QStringList fired;
    QObject::connect(&report, &TReportWorks::OnPrint, [&] { fired << "print" + QString::number(report.Running); });
    QObject::connect(&report, &TReportWorks::OnFirstPage, [&] { fired << "first"; });
    QObject::connect(&report, &TReportWorks::OnNewPage, [&] { fired << "new" + QString::number(report.PageNum()); });
    layThreePages();
    EXPECT_EQ(fired, (QStringList{"print0", "first", "new2", "new3"}));
}

} // namespace
} // namespace bexa::test
