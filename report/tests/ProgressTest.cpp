/*
 * Checks TRWProgress, a small window with a bar and an Abort button that follows an
 * AbortableReport. SetReportWorks binds the two, Show hands the report to the window, and StepIt
 * moves the bar and tells the caller whether to go on. A click on Abort stops the report, hides
 * the window and makes StepIt return false until the abort is cleared. FakeReport serves where
 * only the calls to the report matter; a real TReportWorks is used for lifetimes, page totals and
 * printing.
 */
#include "report/AbortableReport.h"
#include "report/CupsPrintQueue.h"
#include "report/ReportPrinter.h"
#include "report/TProgressForm.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"
#include "tests/CupsTestServer.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace bexa {
namespace {

// Counts aborts and keeps the sink pointer, so tests can see which report was stopped and whether
// the progress component let go of it. It starts out running, and an abort clears the flag that
// isRunning returns.
class FakeReport : public AbortableReport {
public:
    bool isRunning() const override { return running; }
    void abortReport() override
    {
        ++aborts;
        running = false;
    }
    void SetProgressSink(ReportProgressSink* value) override { sink = value; }

    bool running = true;
    int aborts = 0;
    ReportProgressSink* sink = nullptr;
};

// Records the four signals from construction on, so it must be made before the calls whose signals
// are counted.
struct Spies {
    explicit Spies(TRWProgress& progress)
        : abort(&progress, &TRWProgress::OnAbort)
        , hide(&progress, &TRWProgress::OnHide)
        , show(&progress, &TRWProgress::OnShow)
        , step(&progress, &TRWProgress::OnStep)
    {
    }
    QSignalSpy abort;
    QSignalSpy hide;
    QSignalSpy show;
    QSignalSpy step;
};

int barPosition(const TRWProgress& progress)
{
    return progress.window().ProgressBar()->value();
}

// The layout is symmetric: the bar leaves 6 pixels on both sides (6 + 279 + 6 = 291) and the
// button 112 (112 + 67 + 112 = 291). Building the component does not show the window yet.
TEST(ProgressWindow, IsTheSmallPrintingStatusWindow)
{
    TRWProgress progress;
    const TProgressForm& window = progress.window();
    EXPECT_EQ(window.windowTitle(), "Printing Status");
    EXPECT_EQ(window.size(), QSize(291, 79));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window.ProgressBitBtn()->text(), "Abort");
    EXPECT_EQ(window.ProgressBitBtn()->geometry(), QRect(112, 51, 67, 24));
    EXPECT_EQ(window.ProgressBar()->geometry(), QRect(6, 25, 279, 16));
    EXPECT_EQ(window.ProgressBar()->minimum(), 0);
    EXPECT_EQ(window.ProgressBar()->maximum(), 100);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(progress.GaugeColor(), QColor(0, 0, 255));
}

TEST(ProgressWindow, ShowsTextAndFontAndChangesTheTextAtOnce)
{
    TRWProgress progress;
    Spies spies(progress);
    progress.SetText("Printing invoice 1001");
    QFont font("Liberation Serif", 12);
    font.setBold(true);
    progress.SetTextFont(font);
    progress.Show();

    const TProgressForm& window = progress.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.ProgressLabel()->text(), "Printing invoice 1001");
    EXPECT_EQ(window.ProgressLabel()->font(), font);
    EXPECT_EQ(spies.show.count(), 1);

    progress.SetText("Page 2");
    EXPECT_EQ(window.ProgressLabel()->text(), "Page 2");

    progress.Hide();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(spies.hide.count(), 1);
}

TEST(ProgressWindow, StepItWithoutReportDoesNothing)
{
    TRWProgress progress;
    Spies spies(progress);
    progress.SetMax(10);
    EXPECT_FALSE(progress.StepIt());
    EXPECT_EQ(barPosition(progress), 0);
    EXPECT_EQ(spies.step.count(), 0);
    EXPECT_EQ(spies.abort.count(), 0);
}

TEST(ProgressWindow, StepItWhileRunningAdvancesByOne)
{
    FakeReport report;
    TRWProgress progress;
    Spies spies(progress);
    progress.SetReportWorks(&report);
    progress.SetMax(10);
    // The step size plays no part in StepIt: two calls bring the bar to 2, not 10.
    progress.SetStep(5);
    EXPECT_TRUE(progress.StepIt());
    EXPECT_TRUE(progress.StepIt());
    EXPECT_EQ(barPosition(progress), 2);
    EXPECT_EQ(spies.step.count(), 2);
    EXPECT_EQ(spies.abort.count(), 0);
}

TEST(ProgressWindow, AbortStopsTheReportAndHidesTheWindow)
{
    FakeReport report;
    TRWProgress progress;
    Spies spies(progress);
    progress.SetReportWorks(&report);
    progress.SetMax(10);
    progress.Show();
    ASSERT_TRUE(progress.StepIt());

    QTest::mouseClick(progress.window().ProgressBitBtn(), Qt::LeftButton);
    EXPECT_EQ(report.aborts, 1);
    EXPECT_FALSE(report.running);
    EXPECT_FALSE(progress.window().isVisible());
    // An abort hides the window without OnHide, which a call of Hide does emit.
    EXPECT_EQ(spies.hide.count(), 0);

    EXPECT_FALSE(progress.StepIt());
    EXPECT_FALSE(progress.StepIt());
    // A refused StepIt still emits OnStep and adds OnAbort: one accepted and two refused calls
    // give 3 steps and 2 aborts, while the bar stays at 1.
    EXPECT_EQ(spies.abort.count(), 2);
    EXPECT_EQ(spies.step.count(), 3);
    EXPECT_EQ(barPosition(progress), 1);
}

TEST(ProgressWindow, AbortOfAPlainProgressWindowOnlyHidesIt)
{
    TRWProgress progress;
    Spies spies(progress);
    progress.Show();
    QTest::mouseClick(progress.window().ProgressBitBtn(), Qt::LeftButton);
    EXPECT_FALSE(progress.window().isVisible());
    EXPECT_EQ(spies.hide.count(), 0);
    EXPECT_EQ(spies.abort.count(), 0);
}

TEST(ProgressWindow, ReportAndProgressMayBeDestroyedInEitherOrder)
{
    {
        auto report = std::make_unique<TReportWorks>();
        TRWProgress progress;
        progress.SetReportWorks(report.get());
        // The report goes first: the component lives on to the end of the block and must drop its
        // pointer.
        report.reset();
        EXPECT_EQ(progress.ReportWorks(), nullptr);
    }
    TReportWorks report;
    auto progress = std::make_unique<TRWProgress>();
    progress->SetReportWorks(&report);
    // The component goes first: the report must forget its sink, or the page changes below would
    // call into a destroyed object.
    progress.reset();
    report.BeginReport();
    report.NewPage();
    report.EndReport();
    EXPECT_EQ(report.PageTotal(), 2);
}

TEST(ProgressWindow, TheWindowLetsGoOfAReportItNoLongerWatches)
{
    FakeReport first;
    FakeReport second;
    TRWProgress progress;
    {
        TReportWorks report;
        progress.SetReportWorks(&report);
        progress.Show();
        EXPECT_EQ(progress.window().report(), &report);
    }
    // The report died at the end of the block while the window was open, so the click below finds
    // no report and only hides the window.
    EXPECT_EQ(progress.window().report(), nullptr);
    QTest::mouseClick(progress.window().ProgressBitBtn(), Qt::LeftButton);
    EXPECT_FALSE(progress.window().isVisible());

    progress.SetReportWorks(&first);
    progress.Show();
    progress.SetReportWorks(&second);
    // Rebinding clears the window's report at once, so the open window can no longer abort the
    // first one; the second reaches it with the next Show.
    EXPECT_EQ(progress.window().report(), nullptr);
    EXPECT_EQ(first.sink, nullptr);
    progress.Show();
    EXPECT_EQ(progress.window().report(), &second);
    QTest::mouseClick(progress.window().ProgressBitBtn(), Qt::LeftButton);
    EXPECT_EQ(first.aborts, 0);
    EXPECT_EQ(second.aborts, 1);
}

TEST(ProgressWindow, AnAbortOfAnEarlierReportDoesNotStopTheNext)
{
    TReportWorks report;
    TRWProgress progress;
    progress.SetReportWorks(&report);
    progress.Show();
    QTest::mouseClick(progress.window().ProgressBitBtn(), Qt::LeftButton);
    ASSERT_TRUE(progress.aborted());

    // The click came before BeginReport, so the new run must start with the abort forgotten.
    // BeginReport and two NewPage calls then make 3 pages.
    report.BeginReport();
    report.NewPage();
    EXPECT_TRUE(report.Running);
    EXPECT_TRUE(progress.StepIt());
    report.NewPage();
    report.EndReport();
    EXPECT_EQ(report.PageTotal(), 3);
}

TEST(ProgressWindow, AbortTakesEffectBetweenPages)
{
    FakeReport report;
    TRWProgress progress;
    progress.SetReportWorks(&report);
    progress.Show();
    // The queued click waits in the event loop, as a user's click does during a long print; it
    // takes effect when pageStarted lets pending events run.
    QMetaObject::invokeMethod(progress.window().ProgressBitBtn(), "click", Qt::QueuedConnection);
    EXPECT_EQ(report.aborts, 0);
    EXPECT_FALSE(progress.aborted());
    progress.pageStarted(2);
    EXPECT_EQ(report.aborts, 1);
    EXPECT_TRUE(progress.aborted());
    EXPECT_FALSE(progress.window().isVisible());

    // Showing the window again for a running report clears the abort.
    report.running = true;
    progress.Show();
    EXPECT_FALSE(progress.aborted());
}

TEST(ProgressWindow, EscapeDoesNotCloseIt)
{
    TRWProgress progress;
    progress.Show();
    // Qt dialogs close on Escape by default; here the window must stay, and the key must not count
    // as an abort.
    QTest::keyClick(&progress.window(), Qt::Key_Escape);
    EXPECT_TRUE(progress.window().isVisible());
    EXPECT_FALSE(progress.aborted());
}

TEST(ProgressWindow, ServesAsAPlainProgressWindow)
{
    TRWProgress progress;
    progress.SetProgress(0);
    progress.SetMin(0);
    progress.SetMax(4);
    progress.SetText("Reading products");
    progress.Show();
    const QProgressBar& bar = *progress.window().ProgressBar();
    for (int i = 1; i <= 3; ++i) {
        progress.SetProgress(i);
        EXPECT_EQ(bar.value(), i);
    }
    progress.Complete();
    EXPECT_EQ(bar.value(), 4);
    // A value past the maximum is kept in Progress but leaves the bar full.
    progress.SetProgress(9);
    EXPECT_EQ(bar.value(), 4);
    EXPECT_EQ(progress.Progress(), 9);
    progress.Hide();
}

TEST(ProgressWindow, AnEmptyRangeShowsAnEmptyBarNotABusyOne)
{
    TRWProgress progress;
    progress.SetMin(3);
    progress.SetMax(3);
    const QProgressBar& bar = *progress.window().ProgressBar();
    // QProgressBar turns into a busy indicator when minimum and maximum are both 0, so an empty
    // range must not reach it as it is; the value at the minimum keeps the bar empty.
    EXPECT_GT(bar.maximum(), bar.minimum());
    EXPECT_EQ(bar.value(), 3);
}

TEST(ProgressWindow, EachComponentOwnsItsWindow)
{
    auto first = std::make_unique<TRWProgress>();
    TRWProgress second;
    EXPECT_NE(&first->window(), &second.window());
    first->Show();
    first.reset();
    second.SetText("Still here");
    second.Show();
    EXPECT_TRUE(second.window().isVisible());
    EXPECT_EQ(second.window().ProgressLabel()->text(), "Still here");
}

class ProgressWhilePrintingTest : public test::CupsServerTest {
protected:
    void TearDown() override { ReportPrinter::instance().setPrinterName(QString()); }
};

// The whole road: the user presses Abort while pages go out, and nothing reaches the queue.
TEST_F(ProgressWhilePrintingTest, AbortButtonStopsThePrinterJob)
{
    using test::CupsTestServer;
    // A disabled queue keeps a submitted job in the active list, so an empty list proves that none
    // was left there.
    cups().disable(CupsTestServer::pdfQueue);
    ReportPrinter::instance().setPrinterName(QString::fromLatin1(CupsTestServer::pdfQueue));
    ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    TReportWorks report;
    QStringList messages;
    report.SetMessageHandler([&messages](const QString& text) { messages << text; });
    report.SetDestination(dPrinter);
    report.SetTitle("Aborted invoice");
    TRWProgress progress;
    progress.SetReportWorks(&report);
    progress.SetMax(3);
    progress.Show();

    report.BeginReport();
    for (int page = 1; page <= 3; ++page) {
        // Posted before the change to page 2, the click is handled inside NewPage. The loop runs
        // on without looking at StepIt's result, so the remaining calls must do no harm.
        if (page == 2)
            QMetaObject::invokeMethod(progress.window().ProgressBitBtn(), "click", Qt::QueuedConnection);
        if (page > 1)
            report.NewPage();
        report.PrintText(QStringLiteral("Page %1").arg(page));
        progress.StepIt();
    }
    report.EndReport();

    EXPECT_TRUE(progress.aborted());
    EXPECT_FALSE(report.Running);
    // Page 1 was stepped; the calls for pages 2 and 3 were refused.
    EXPECT_EQ(progress.window().ProgressBar()->value(), 1);
    EXPECT_TRUE(CupsPrintQueue::activeJobs(CupsTestServer::pdfQueue).empty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
} // namespace bexa
