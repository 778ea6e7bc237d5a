/*
 * Checks CupsPrintQueue against a CUPS test server by submitting small PDFs and comparing what the
 * server then reports or has written. Tests that need a finished job wait for the queue to become
 * idle before they look at its output, and one stops the queue to catch a job in between. The rest
 * cover queue listing, default resolution and the error for a missing printer.
 */
#include "report/CupsPrintQueue.h"
#include "report/tests/PdfFixtures.h"
#include "tests/CupsTestServer.h"

#include <QTemporaryDir>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace bexa {
namespace {

using namespace std::chrono_literals;
using test::CupsTestServer;

// Looks a job up among the finished ones of every user (the 0 argument) and returns its title, or
// an empty string if the id isn't there. The title is copied before the job array is freed.
std::string completedJobTitle(int id)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, CupsTestServer::pdfQueue, 0, CUPS_WHICHJOBS_COMPLETED);
    std::string title;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == id)
            title = jobs[i].title;
    }
    // cupsGetJobs2 returns -1 on failure; the loop then does not run, and the count passed on must
    // not be negative.
    cupsFreeJobs(std::max(count, 0), jobs);
    return title;
}

class CupsPrintQueueTest : public test::CupsServerTest {
protected:
    QTemporaryDir dir;
};

TEST_F(CupsPrintQueueTest, PrintedPdfArrivesWithItsPagesAndTitle)
{
    const QString pdf = dir.filePath("job.pdf");
    test::writePdf(pdf, 2);
    const int job = CupsPrintQueue::submitPdf(CupsTestServer::pdfQueue, pdf.toStdString(), "Invoice 1001");
    EXPECT_GT(job, 0);
    // The output file can only be read once the job is through, so a timeout ends the test here.
    ASSERT_TRUE(cups().waitUntilIdle(CupsTestServer::pdfQueue, 15s));
    const QString printed = QString::fromStdString(cups().outputFile(CupsTestServer::pdfQueue).string());
    EXPECT_EQ(test::pdfPageCount(printed), 2);
    EXPECT_EQ(completedJobTitle(job), "Invoice 1001");
}

TEST_F(CupsPrintQueueTest, HeldJobIsListedUntilTheQueueRuns)
{
    const QString pdf = dir.filePath("held.pdf");
    test::writePdf(pdf, 1);
    // Stopping the queue before submitting keeps the job pending; otherwise it could finish before
    // activeJobs is called.
    cups().disable(CupsTestServer::pdfQueue);
    const int job = CupsPrintQueue::submitPdf(CupsTestServer::pdfQueue, pdf.toStdString(), "Held");
    const std::vector<CupsPrintQueue::Job> jobs = CupsPrintQueue::activeJobs(CupsTestServer::pdfQueue);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].id, job);
    EXPECT_EQ(jobs[0].title, "Held");
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_PENDING);
    cups().enable(CupsTestServer::pdfQueue);
    ASSERT_TRUE(cups().waitUntilIdle(CupsTestServer::pdfQueue, 15s));
    EXPECT_TRUE(CupsPrintQueue::activeJobs(CupsTestServer::pdfQueue).empty());
}

TEST_F(CupsPrintQueueTest, ListsQueuesAndTheDefault)
{
    cups().addPdfQueue("Second");
    cups().setDefault("Second");
    const std::vector<std::string> names = CupsPrintQueue::printerNames();
    EXPECT_EQ(names, (std::vector<std::string>{"Q", "Second"}));
    EXPECT_EQ(CupsPrintQueue::defaultPrinter(), "Second");
    cups().removeQueue("Second");
}

TEST_F(CupsPrintQueueTest, ReadsTheDefaultResolutionElse600)
{
    cups().addPdfQueue("Coarse", {"Resolution=300dpi"});
    EXPECT_EQ(CupsPrintQueue::defaultResolution("Coarse"), 300);
    EXPECT_EQ(CupsPrintQueue::defaultResolution(CupsTestServer::pdfQueue), 600);
    EXPECT_EQ(CupsPrintQueue::defaultResolution("NoSuchQueue"), 600);
    EXPECT_FALSE(CupsPrintQueue::printerAttributes("NoSuchQueue"));
    cups().removeQueue("Coarse");
}

// The name holds %s and %n to show that it is treated as plain text: used as a format string, it
// would not come back unchanged between the quotes.
TEST_F(CupsPrintQueueTest, FailureNamesThePrinterAsText)
{
    const QString pdf = dir.filePath("lost.pdf");
    test::writePdf(pdf, 1);
    try {
        CupsPrintQueue::submitPdf("No%sSuch%n", pdf.toStdString(), "Lost");
        FAIL() << "printing on a missing queue succeeded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"No%sSuch%n\""), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace bexa
