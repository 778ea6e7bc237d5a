/*
 * Checks how sent invoices are remembered and how a batch send uses that memory. The first test
 * writes a record file by hand, adds one entry through the record and asks about single invoices
 * under several log names. The batch fixture drives the real mailer window: its set-up sends
 * A-1001 to a fake server that takes it, then sets a closed port, so whatever a later batch tries
 * must fail and shows up in the report. The message-box responder is shared static state, so the
 * tear-down removes it.
 */
#include "logs/tests/FixtureLogs.h"
#include "mail/tests/FakeSmtpServer.h"
#include "mailer/SentInvoiceRecord.h"
#include "mailer/TBexaMailerMainForm.h"
#include "platform/gui/MessageBoxPort.h"
#include "tests/Patience.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace bexa {
namespace {

class SentInvoiceRecordTest : public FixtureLogs {};

// The record knows the invoice, not the file: a line with the invoice date knows it by its
// number and that date in any log; an older line without it by the log's file name, the
// month's log and the year's log of the invoice's date taken as one.
TEST_F(SentInvoiceRecordTest, KnowsAnInvoiceInEveryLogItIsFiledIn)
{
    // Neither line has the invoice date column. The first can still be matched through the month
    // in its log name, the second only through the name quarterly.bwl itself.
    folder.write(SentInvoiceRecord::fileName, "12-1998.bwl\tA-1001\t12-20-1998 10:00\r\nquarterly.bwl\tQ-1\r\n");
    const DateTimeValue december = DateTime::encodeDate(1998, 12, 1) + DateTime::encodeTime(10, 0, 0);
    const DateTimeValue november = DateTime::encodeDate(1998, 11, 20) + DateTime::encodeTime(10, 0, 0);
    const DateTimeValue november2026 = DateTime::encodeDate(2026, 11, 3) + DateTime::encodeTime(9, 5, 7);
    const SentInvoiceRecord record;
    record.add("/srv/bexa/11-2026.BWL", {"a-2001", november2026}, now);
    struct Case {
        std::string log;
        std::string number;
        DateTimeValue date;
        bool sent;
    };
    // The added line matches by number and date whatever the log is called, so other.bwl is true,
    // while a date one higher is false. The old A-1001 line of 12-1998 stands for December 1998:
    // 1998.bwl matches with the 1 December date but not with 20 November, and 01-1999.bwl fails
    // although the date fits.
    const std::vector<Case> cases{
        {"11-2026.bwl", "A-2001", november2026, true},
        {"2026.bwl", "A-2001", november2026, true},
        {"/home/ann/other.bwl", "a-2001", november2026, true},
        {"2026.bwl", "A-2001", november2026 + 1, false},
        {"11-2026.bwl", "A-2002", november2026, false},
        {"12-1998.bwl", "a-1001", december, true},
        {"/home/ann/1998.bwl", "A-1001", december, true},
        {"1998.bwl", "A-1001", november, false},
        {"01-1999.bwl", "A-1001", december, false},
        {"quarterly.bwl", "Q-1", december, true},
        {"monthly.bwl", "Q-1", december, false},
    };
    for (const Case& c : cases) {
        // The answer repeats the number as it was asked, not as it is stored: A-2001 comes back
        // for the stored a-2001.
        EXPECT_EQ(record.sentOf(c.log, {{c.number, c.date}}), c.sent ? std::vector<std::string>{c.number}
                                                                       : std::vector<std::string>{})
            << c.log << " " << c.number;
    }
    // Adding leaves the old lines as they were, byte for byte. The new line drops the directory,
    // keeps the case of name and number, and holds the invoice date down to the second.
    EXPECT_EQ(folder.bytes(SentInvoiceRecord::fileName),
              "12-1998.bwl\tA-1001\t12-20-1998 10:00\r\nquarterly.bwl\tQ-1\r\n"
              "11-2026.BWL\ta-2001\t01-10-1999 12:00\t11-03-2026 09:05:07\r\n");
}

// A single send to a server that takes it, then Send All to one where nothing listens:
// what the batch tries shows in its report.
class SentInvoicesInABatch : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        form.MailServerTab->editSMTPServer->setText(QStringLiteral("127.0.0.1"));
        form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("None"));
        form.AddressEmailTab->editFromEmailAddress->setText(QStringLiteral("seller@example.com"));
        form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file("12-1998.bwl").string()));
        form.GetAllInvoices();
        test::FakeSmtpServer server("220 test ready\r\n", test::FakeSmtpServer::Accepting);
        form.MailServerTab->editPort->setText(QString::number(server.port()));
        form.btnViewClick();
        form.AddressEmailTab->editBillEmailAddress->setText(QStringLiteral("ann@example.com"));
        answerAll(QMessageBox::Yes);
        form.sendSelectedInvoiceClick();
        // The send is still going when the click returns, so the wait keeps the event loop turning
        // until it ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, test::patienceMs));
        ASSERT_TRUE(server.stored());
        form.MailServerTab->editPort->setText(QString::number(test::FakeSmtpServer::closedPort()));
        messages.clear();
    }
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    void answerAll(QMessageBox::StandardButton answer)
    {
        MessageBoxPort::setResponderForTesting([this, answer](const MessageBoxPort::Message& message) {
            messages.push_back(message.text);
            // The connection question gets Yes even when the chosen answer is No, so the No
            // reaches only other questions, such as the one about sending again.
            if (message.text == TBexaMailerMainForm::connectedQuestion)
                return QMessageBox::Yes;
            return message.buttons.testFlag(answer) ? answer : QMessageBox::Ok;
        });
    }

    QStringList batch()
    {
        form.menuAllInvoicesClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, test::patienceMs));
        return form.SentInvoiceLogInvoiceTab->Memo2->toPlainText().split(QLatin1Char('\n'));
    }

    TBexaMailerMainForm form;
    std::vector<QString> messages;
};

TEST_F(SentInvoicesInABatch, AreLeftOutUnlessTheUserSaysSendAgain)
{
    const QString first = form.SelectInvoiceTab->cboxLoadedInvoice->itemText(0);
    ASSERT_EQ(first, QStringLiteral("A-1001"));
    answerAll(QMessageBox::No);
    const QStringList report = batch();
    // Another box comes before the question about sending again, hence index 1; the fatal check
    // keeps that index in range.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[1], QStringLiteral("These invoices of 12-1998.bwl were sent before: A-1001.\nSend them again?"));
    // A line for every listed invoice, the one left out too.
    QStringList told;
    for (int entry = 0; entry < form.SelectInvoiceTab->cboxLoadedInvoice->count(); ++entry) {
        const QString number = form.SelectInvoiceTab->cboxLoadedInvoice->itemText(entry);
        for (const QString& line : report) {
            if (line.endsWith(QStringLiteral(": ") + number))
                told << line;
        }
    }
    EXPECT_EQ(told.size(), form.SelectInvoiceTab->cboxLoadedInvoice->count()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(" Left out (sent before): A-1001")));
    // A-1001 must not be tried at all, while A-1004, which was not sent before, must be tried and
    // fail at the closed port.
    EXPECT_FALSE(report.contains(QStringLiteral(" Could not send Invoice: A-1001")));
    EXPECT_TRUE(report.contains(QStringLiteral(" Could not send Invoice: A-1004")));

    messages.clear();
    answerAll(QMessageBox::Yes);
    EXPECT_TRUE(batch().contains(QStringLiteral(" Could not send Invoice: A-1001")));
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const QString& text) { return text.contains(QStringLiteral("sent before")); }),
              1);
}

} // namespace
} // namespace bexa
