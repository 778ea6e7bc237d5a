/*
 * Prints small reports through TReportWorks to a queue of a CUPS test server and checks what
 * arrives there: the PDF the queue wrote, or the list of jobs still active. The fixture points the
 * shared ReportPrinter at that queue and collects the report's messages, so a test can tell a
 * silent run from one that reported an error. Tests that read the job list after printing disable
 * the queue first, because a finished job would no longer be active.
 */
#include "platform/core/ProgramFolder.h"
#include "report/CupsPrintQueue.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "tests/CupsTestServer.h"
#include "tests/Patience.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

namespace bexa::test {
namespace {

class PrinterJobTest : public CupsServerTest {
protected:
    void SetUp() override
    {
        CupsServerTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // set-up would go on.
        if (IsSkipped())
            return;
        ReportPrinter::instance().setPrinterName(QString::fromLatin1(CupsTestServer::pdfQueue));
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
        report.SetMessageHandler([this](const QString& text) { messages << text; });
        report.SetDestination(dPrinter);
        report.SetTitle(QStringLiteral("Invoice 1042"));
    }
    // ReportPrinter is one shared instance, so a name left behind would reach later tests.
    void TearDown() override { ReportPrinter::instance().setPrinterName(QString()); }

    void layThreePages()
    {
        report.BeginReport();
        report.SetFontNameSize(QStringLiteral("Arial"), 12);
        for (int page = 1; page <= 3; ++page) {
            // BeginReport already opens the first page.
            if (page > 1)
                report.NewPage();
            report.PrintText(QStringLiteral("Sheet%1").arg(page));
        }
        report.EndReport();
    }

    QString printed() const { return QString::fromStdString(cups().outputFile(CupsTestServer::pdfQueue).string()); }

    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(bexa::test::patienceMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    TReportWorks report;
    QStringList messages;
};

TEST_F(PrinterJobTest, JobArrivesWithItsPageRange)
{
    report.SetPrintPageFirst(2);
    report.SetPrintPageLast(3);
    layThreePages();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_TRUE(cups().waitUntilIdle(CupsTestServer::pdfQueue, std::chrono::seconds(20)));
    const QString info = run(QStringLiteral("pdfinfo"), {printed()});
    // The \b keeps a count such as 20 from passing as 2.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {printed(), QStringLiteral("-")});
    // Empty output would satisfy this check too; the two after it prove that text was read.
    EXPECT_FALSE(text.contains(QStringLiteral("Sheet1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sheet2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sheet3")));
}

TEST_F(PrinterJobTest, JobCarriesTheTitle)
{
    cups().disable(CupsTestServer::pdfQueue);
    layThreePages();
    const auto jobs = CupsPrintQueue::activeJobs(CupsTestServer::pdfQueue);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Invoice 1042");
}

TEST_F(PrinterJobTest, AbortLeavesNoJob)
{
    cups().disable(CupsTestServer::pdfQueue);
    // The abort comes while layThreePages still has calls to make; these must neither create a job
    // nor report an error.
    QObject::connect(&report, &TReportWorks::OnNewPage, [&] { report.abortReport(); });
    layThreePages();
    EXPECT_TRUE(CupsPrintQueue::activeJobs(CupsTestServer::pdfQueue).empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrinterJobTest, NoPrinterIsOneErrorAndThePreviewStillWorks)
{
    cups().removeQueue(CupsTestServer::pdfQueue);
    ReportPrinter::instance().setPrinterName(QString());
    layThreePages();
    // Three pages were laid, yet the missing printer is reported once.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Unhandled Exception Error occurred")});
    messages.clear();
    report.SetDestination(dPreview);
    layThreePages();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(report.PageTotal(), 3);
    // Letter at 96 pixels an inch: 8.5 x 96 = 816 and 11 x 96 = 1056.
    EXPECT_EQ(report.PreviewPage().size(), QSize(816, 1056));
}

} // namespace
} // namespace bexa::test
