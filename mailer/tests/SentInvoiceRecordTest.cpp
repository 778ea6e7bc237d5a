#include "mail/tests/FakeSmtpServer.h"
#include "mailer/SentInvoiceRecord.h"
#include "mailer/TBexaMailerMainForm.h"
#include "platform/gui/MessageBoxPort.h"
#include "tests/Patience.h"
#include "viewer/tests/FixtureLogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace bexa {
namespace {

class SentInvoiceRecordTest : public FixtureLogs {};

TEST_F(SentInvoiceRecordTest, KnowsEachLogsSentNumbersAcrossFolders)
{
    folder.write(SentInvoiceRecord::fileName, "12-1998.bwl\tA-1001\t12-20-1998 10:00\r\nquarterly.bwl\tQ-1\r\n");
    const SentInvoiceRecord record;
    record.add("/srv/bexa/12-1998.BWL", "a-1004", now);
    struct Case {
        std::string log;
        std::vector<std::string> numbers;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases{
        {"12-1998.bwl", {"A-1004", "A-1002", "a-1001"}, {"A-1004", "a-1001"}},
        {"/home/ann/12-1998.bwl", {"A-1001"}, {"A-1001"}},
        {"01-1999.bwl", {"A-1001", "A-1004"}, {}},
        {"quarterly.bwl", {"Q-1", "Q-2"}, {"Q-1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record.sentOf(c.log, c.numbers), c.sent) << c.log;
    EXPECT_EQ(folder.bytes(SentInvoiceRecord::fileName),
              "12-1998.bwl\tA-1001\t12-20-1998 10:00\r\nquarterly.bwl\tQ-1\r\n12-1998.BWL\ta-1004\t01-10-1999 12:00\r\n");
}

// A single send to a server that takes it, then Send All to one where nothing listens:
// what the batch tries shows in its report.
class SentInvoicesInABatch : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        form.editSMTPServer->setText(QStringLiteral("127.0.0.1"));
        form.cboxSecurity->setCurrentText(QStringLiteral("None"));
        form.editFromEmailAddress->setText(QStringLiteral("seller@example.com"));
        form.OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file("12-1998.bwl").string()));
        form.GetAllInvoices();
        test::FakeSmtpServer server("220 test ready\r\n", test::FakeSmtpServer::Accepting);
        form.editPort->setText(QString::number(server.port()));
        form.btnViewClick();
        form.editBillEmailAddress->setText(QStringLiteral("ann@example.com"));
        answerAll(QMessageBox::Yes);
        form.sendSelectedInvoiceClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, test::patienceMs));
        ASSERT_TRUE(server.stored());
        form.editPort->setText(QString::number(test::FakeSmtpServer::closedPort()));
        messages.clear();
    }
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    void answerAll(QMessageBox::StandardButton answer)
    {
        MessageBoxPort::setResponderForTesting([this, answer](const MessageBoxPort::Message& message) {
            messages.push_back(message.text);
            if (message.text == TBexaMailerMainForm::connectedQuestion)
                return QMessageBox::Yes;
            return message.buttons.testFlag(answer) ? answer : QMessageBox::Ok;
        });
    }

    QStringList batch()
    {
        form.menuAllInvoicesClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, test::patienceMs));
        return form.Memo2->toPlainText().split(QLatin1Char('\n'));
    }

    TBexaMailerMainForm form;
    std::vector<QString> messages;
};

TEST_F(SentInvoicesInABatch, AreLeftOutUnlessTheUserSaysSendAgain)
{
    const QString first = form.cboxLoadedInvoice->itemText(0);
    ASSERT_EQ(first, QStringLiteral("A-1001"));
    answerAll(QMessageBox::No);
    const QStringList report = batch();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[1], QStringLiteral("These invoices of 12-1998.bwl were sent before: A-1001.\nSend them again?"));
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
