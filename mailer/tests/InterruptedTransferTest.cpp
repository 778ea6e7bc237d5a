/*
 * Breaks off a transfer of invoice 1001 from monthly.bwl into the log of December 1998, then opens
 * that log and checks that the files are back as they were and the user was told. The fixture
 * supplies the US locale, a fixed clock and a folder with the one invoice and its twelve items.
 */
#include "mailer/InvoiceTransfer.h"
#include "mailer/MailerLog.h"

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "platform/gui/tests/NoticesInstalled.h"
#include "records/DataFile.h"
#include "records/SettingsCatalogue.h"
#include "records/tests/RecordTestFolder.h"
#include "tests/InterruptedOperation.h"
#include "tests/Patience.h"

#include <QTest>

#include <gtest/gtest.h>

namespace bexa {
namespace {

class InterruptedTransferTest : public ::testing::Test {
protected:
    // The members now and folder are declared further down but are initialized before this body
    // runs, which needs both.
    InterruptedTransferTest()
    {
        LocaleInfo::setCurrent(LocaleInfo::us());
        Clock::setForTesting(now);
        InvoiceRecord recurring;
        recurring.InvoiceNumber = "1001";
        recurring.InvoiceDate = now - 29;
        recurring.CreditDate = now - 29;
        recurring.Terms = "NET 30";
        OpenLogFile("monthly.bwl").append(recurring);
        InvoiceItemRecord line;
        line.InvoiceNumber = "1001";
        line.Quantity = 1;
        line.UnitCost = 40;
        ItemFile items = OpenItemFile("monthly.bwi");
        for (int i = 0; i < 12; ++i)
            items.append(line);
    }
    // Releases the fixed time so that it does not reach later tests.
    ~InterruptedTransferTest() override { Clock::setForTesting(std::nullopt); }

    const DateTimeValue now = DateTime::encodeDate(1998, 12, 14) + DateTime::encodeTime(15, 30, 0);
    RecordTestFolder folder;
};

// Another mailer ended in the middle of transferring 1001: opening this month's log puts
// it back, so it is billed once when transferred again, and the user is told.
TEST_F(InterruptedTransferTest, OpeningThisMonthsLogUndoesAnotherMailersInterruptedTransferAndTellsIt)
{
    const testsupport::NoticesInstalled notices;
    testsupport::MessageRecorder recorder;
    // The second lambda describes the state at which to break off: the month's item file exists
    // and already holds bytes. The existence test comes first so that bytes() is not asked for a
    // missing file.
    ASSERT_TRUE(test::leaveInterrupted(
        [&] {
            MailerLog log;
            log.open("monthly.bwl");
            InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.transfer(log, "1001", now);
        },
        [&] { return std::filesystem::exists(folder.file("12-1998.bwi")) && !folder.bytes("12-1998.bwi").empty(); }));

    MailerLog target;
    target.open("12-1998.bwl");
    // Both files are empty again, so neither the invoice nor a part of its items stays behind.
    EXPECT_EQ(folder.bytes("12-1998.bwl"), "");
    EXPECT_EQ(folder.bytes("12-1998.bwi"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.file("m-12-1998.log")));
    // The notice may arrive through the event loop, which qWaitFor keeps running while it waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.messages.empty(); }, test::patienceMs));
    // Exactly one notice is expected, and the assertion also ends the test before front() could
    // meet an empty list.
    ASSERT_EQ(recorder.messages.size(), 1u);
    const QString told = recorder.messages.front().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Transferring invoice 1001 by mailer_tests ("))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("12-1998.bwi"))) << told.toStdString();
}

} // namespace
} // namespace bexa
