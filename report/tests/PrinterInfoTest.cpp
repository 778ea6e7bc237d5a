/*
 * Checks how TMPrinterInfo lists CUPS queues, chooses one, reads its settings and reports changes
 * of printer, status and jobs. Most tests run against a shared CUPS test server, changing its
 * queues and then either polling by hand or letting the object's own timer do it. Extra queues are
 * removed and the shared printer's name is cleared after each test, so the next one starts from
 * the same state. The last test needs no server and looks at a system without printers.
 */
#include "report/InvalidPrinterError.h"
#include "report/ReportPrinter.h"
#include "report/TMPrinterInfo.h"
#include "report/tests/PdfFixtures.h"
#include "tests/CupsTestServer.h"

#include "tests/Patience.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace bexa {
namespace {

using namespace std::chrono_literals;
using test::CupsTestServer;

// A second queue for one test, removed afterwards so the shared server stays as it was.
class ExtraQueue {
public:
    // Adds the queue for as long as this object lives. The server is held by reference and must
    // outlast it; copying is ruled out because each copy would remove the queue again.
    ExtraQueue(CupsTestServer& cups, std::string name, const std::vector<std::string>& options = {})
        : cups_(cups)
        , name_(std::move(name))
    {
        cups_.addPdfQueue(name_, options);
    }
    ~ExtraQueue() { cups_.removeQueue(name_); }
    ExtraQueue(const ExtraQueue&) = delete;
    ExtraQueue& operator=(const ExtraQueue&) = delete;

private:
    CupsTestServer& cups_;
    std::string name_;
};

// Calls the slot by its name, directly, so the poll is done when this returns and a test need not
// wait for the timer.
void poll(TMPrinterInfo& info)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&info, "poll", Qt::DirectConnection));
}

// Notes one word per signal in a common list, which lets a test check the order as well as the
// number.
void recordEvents(TMPrinterInfo& info, QStringList& events)
{
    QObject::connect(&info, &TMPrinterInfo::OnChangePrinter, [&events] { events << "change"; });
    QObject::connect(&info, &TMPrinterInfo::OnJobStatusChange, [&events] { events << "jobs"; });
    QObject::connect(&info, &TMPrinterInfo::OnPrinterStatusChange, [&events] { events << "status"; });
}

class PrinterInfoTest : public test::CupsServerTest {
protected:
    void TearDown() override { ReportPrinter::instance().setPrinterName(QString()); }
};

TEST_F(PrinterInfoTest, ListsTheQueuesAndChoosesTheDefault)
{
    const ExtraQueue second(cups(), "Second");
    cups().setDefault("Second");
    const TMPrinterInfo info;
    EXPECT_EQ(info.Printers(), (QStringList{"Q", "Second"}));
    EXPECT_EQ(info.PrinterName(), "Second");
    EXPECT_EQ(info.PrinterIndex(), 1);
}

TEST_F(PrinterInfoTest, ADefaultNotListedFallsBackToTheFirstPrinter)
{
    const ExtraQueue second(cups(), "Second");
    ::setenv("LPDEST", "Vanished", 1);
    // LPDEST overrides the CUPS default, and here names a queue that does not exist. It is set
    // only while the object is built, since that is when the default is chosen.
    const TMPrinterInfo info;
    ::unsetenv("LPDEST");
    EXPECT_EQ(info.PrinterName(), "Q");
    EXPECT_EQ(info.PrinterIndex(), 0);
}

TEST_F(PrinterInfoTest, ChoosesByIndexAndByName)
{
    const ExtraQueue second(cups(), "Second");
    ::setenv("LPDEST", "Q", 1);
    // Starting on Q makes the step to index 1 below a real change.
    TMPrinterInfo info;
    ::unsetenv("LPDEST");
    QStringList events;
    recordEvents(info, events);

    info.SetPrinterIndex(1);
    EXPECT_EQ(info.PrinterName(), "Second");
    EXPECT_EQ(ReportPrinter::instance().printerName(), "Second");
    EXPECT_EQ(events, (QStringList{"change", "jobs", "status"}));

    // Choosing the current printer again, by name or by index, sends nothing: the count stays at
    // 3. Going back to Q adds another three.
    info.SetPrinterName("Second");
    info.SetPrinterIndex(1);
    EXPECT_EQ(events.size(), 3);

    info.SetPrinterName("Q");
    EXPECT_EQ(info.PrinterIndex(), 0);
    EXPECT_EQ(events.size(), 6);
}

TEST_F(PrinterInfoTest, RefusesPrintersTheListLacks)
{
    TMPrinterInfo info;
    const QString chosen = info.PrinterName();
    try {
        info.SetPrinterIndex(7);
        FAIL() << "index 7 accepted";
    } catch (const InvalidPrinterError& error) {
        EXPECT_STREQ(error.what(), "Invalid printer index: 7");
    }
    try {
        // The name is full of printf conversions and must come back in the message letter by
        // letter, so it may not be used as a format.
        info.SetPrinterName("%s%d%n");
        FAIL() << "unknown name accepted";
    } catch (const InvalidPrinterError& error) {
        EXPECT_STREQ(error.what(), "Invalid printer name: %s%d%n");
    }
    // A refused choice leaves the earlier one in place.
    EXPECT_EQ(info.PrinterName(), chosen);
    EXPECT_EQ(info.PrinterIndex(), 0);
}

// Width and length are in tenths of a millimetre: A4 is 2100 x 2970. Whether the dimensions are
// given separately stays at the default, for the caller to change.
DeviceMode expectedMode(const char* printer, int quality, int paper, int width, int length, const char* form,
                        QPageLayout::Orientation orientation)
{
    DeviceMode mode;
    mode.deviceName = printer;
    mode.printQuality = quality;
    mode.paperSize = paper;
    mode.paperWidth = width;
    mode.paperLength = length;
    mode.formName = form;
    mode.orientation = orientation;
    return mode;
}

TEST_F(PrinterInfoTest, ReportsResolutionPaperAndOrientation)
{
    // The requested orientation 4 is landscape in IPP, as the expected mode for this queue says.
    const ExtraQueue a4(cups(), "Wide", {"Resolution=300dpi", "PageSize=A4", "orientation-requested-default=4"});
    const ExtraQueue executive(cups(), "Odd", {"PageSize=Executive"});
    TMPrinterInfo info;
    const DeviceMode expected[] = {
        expectedMode("Q", 600, 1, 2160, 2790, "Letter", QPageLayout::Portrait),
        expectedMode("Wide", 300, 9, 2100, 2970, "A4", QPageLayout::Landscape),
        // The table's Executive is wider than the real one, so the driver gives the size itself.
        [] {
            // 7.25 x 10.5 inches are 184.15 x 266.7 mm, hence 1842 and 2667.
            DeviceMode odd = expectedMode("Odd", 600, DeviceMode::customPaperSize, 1842, 2667,
                                          "na_executive_7.25x10.5in", QPageLayout::Portrait);
            odd.paperDimensionsGiven = true;
            return odd;
        }(),
    };
    for (const DeviceMode& mode : expected) {
        info.SetPrinterName(mode.deviceName);
        // A new structure each time, so no value can be left over from the printer before.
        DeviceMode read;
        info.GetDevMode(read);
        EXPECT_EQ(read.deviceName, mode.deviceName);
        EXPECT_EQ(read.printQuality, mode.printQuality);
        EXPECT_EQ(read.paperSize, mode.paperSize);
        EXPECT_EQ(read.paperWidth, mode.paperWidth);
        EXPECT_EQ(read.paperLength, mode.paperLength);
        EXPECT_EQ(read.formName, mode.formName);
        EXPECT_EQ(read.orientation, mode.orientation);
        EXPECT_EQ(read.paperDimensionsGiven, mode.paperDimensionsGiven);
    }
}

TEST_F(PrinterInfoTest, PollsOnlyWhileSomeoneListens)
{
    TMPrinterInfo info;
    const QTimer* timer = info.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 1500);
    EXPECT_FALSE(timer->isActive());
    const QMetaObject::Connection onChange = QObject::connect(&info, &TMPrinterInfo::OnChangePrinter, [] {});
    // A listener for printer changes alone starts no polling; one for jobs does.
    EXPECT_FALSE(timer->isActive());
    const QMetaObject::Connection onJobs = QObject::connect(&info, &TMPrinterInfo::OnJobStatusChange, [] {});
    EXPECT_TRUE(timer->isActive());
    QObject::disconnect(onJobs);
    // Pending events run first, so the timer may stop a little after the last listener has gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer->isActive());
    QObject::disconnect(onChange);
}

// The first poll counts as a change, from no known state to idle. After that two polls of the
// stopped queue add one signal, not two.
TEST_F(PrinterInfoTest, StatusChangesFireOncePerChange)
{
    TMPrinterInfo info;
    QSignalSpy status(&info, &TMPrinterInfo::OnPrinterStatusChange);
    poll(info);
    EXPECT_EQ(info.PrinterState(), IPP_PSTATE_IDLE);
    poll(info);
    EXPECT_EQ(status.count(), 1);
    cups().disable(CupsTestServer::pdfQueue);
    poll(info);
    poll(info);
    EXPECT_EQ(info.PrinterState(), IPP_PSTATE_STOPPED);
    EXPECT_EQ(status.count(), 2);
}

TEST_F(PrinterInfoTest, SeesAJobAppearAndFinish)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("job.pdf");
    test::writePdf(pdf, 1);
    // A disabled queue accepts the job but holds it, so it is still there when the poll comes.
    cups().disable(CupsTestServer::pdfQueue);
    TMPrinterInfo info;
    // The spy is itself a listener, which is what sets the timer going.
    QSignalSpy jobs(&info, &TMPrinterInfo::OnJobStatusChange);
    poll(info);
    EXPECT_EQ(jobs.count(), 0);

    const int job = CupsPrintQueue::submitPdf(CupsTestServer::pdfQueue, pdf.toStdString(), "Watched");
    // The timer's own poll sees it.
    ASSERT_TRUE(jobs.wait(TMPrinterInfo::pollInterval + 1500));
    ASSERT_EQ(info.JobCount(), 1);
    EXPECT_EQ(info.Jobs()[0].id, job);
    EXPECT_EQ(info.Jobs()[0].title, "Watched");

    cups().enable(CupsTestServer::pdfQueue);
    // The job has to be finished before the poll, or the count would not yet be 0.
    ASSERT_TRUE(cups().waitUntilIdle(CupsTestServer::pdfQueue, 15s));
    poll(info);
    EXPECT_EQ(info.JobCount(), 0);
    // Compared with the count so far and not with a fixed number, since the timer may have polled
    // during the waits. A poll without news must add nothing.
    const qsizetype changes = jobs.count();
    poll(info);
    EXPECT_EQ(jobs.count(), changes);
}

TEST_F(PrinterInfoTest, AVanishedPrinterIsSkippedSilently)
{
    TMPrinterInfo info;
    {
        // The inner block ends while this printer is still chosen, and the queue is removed at
        // that point.
        const ExtraQueue gone(cups(), "Gone");
        info.SetPrinterName("Gone");
    }
    QSignalSpy status(&info, &TMPrinterInfo::OnPrinterStatusChange);
    poll(info);
    EXPECT_EQ(status.count(), 0);
    DeviceMode untouched;
    // A marker value: it must survive, because GetDevMode leaves the structure alone when the
    // printer cannot be read.
    untouched.printQuality = 123;
    info.GetDevMode(untouched);
    EXPECT_EQ(untouched.printQuality, 123);
}

// Without cupsd there are no printers: nothing is chosen, nothing polls, nothing is handed out.
TEST(PrinterInfoWithoutPrinters, ReportsNoPrinter)
{
    // Points the CUPS library at a port where no scheduler is expected to answer.
    cupsSetServer("127.0.0.1:1");
    TMPrinterInfo info;
    QSignalSpy noPrinter(&info, &TMPrinterInfo::OnNoPrinter);
    // This listener would start the timer if there were a printer, so the check that it is idle
    // has a meaning.
    QObject::connect(&info, &TMPrinterInfo::OnJobStatusChange, [] {});
    // The signal comes through the event loop after construction, which is why a spy connected
    // afterwards still catches it.
    EXPECT_TRUE(noPrinter.wait(test::patienceMs));
    EXPECT_TRUE(info.Printers().isEmpty());
    EXPECT_TRUE(info.PrinterName().isEmpty());
    EXPECT_FALSE(info.findChild<QTimer*>()->isActive());
    DeviceMode untouched;
    untouched.printQuality = 123;
    info.GetDevMode(untouched);
    EXPECT_EQ(untouched.printQuality, 123);
    // Back to CUPS_SERVER (the test server, when one runs) with its port.
    cupsSetServer(nullptr);
}

} // namespace
} // namespace bexa
