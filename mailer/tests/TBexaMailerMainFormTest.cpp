#include "mailer/TBexaMailerMainForm.h"
#include "platform/core/IniFile.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/SettingsCatalogue.h"
#include "viewer/tests/FixtureLogs.h"
#include "widgets/TTransparentButton.h"
#include "platform/gui/tests/SlotFailureCheck.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

namespace bexa {
namespace {

// The main window over the viewer's fixture log 12-1998.bwl (written by the independent
// Python encoder); every message box is answered and remembered.
class MailerWindowTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages.push_back(message.text);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    SettingsCatalogue settings() const
    {
        return SettingsCatalogue(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Mailer);
    }

    std::vector<QString> listed(const TBexaMailerMainForm& form) const
    {
        std::vector<QString> numbers;
        for (int i = 0; i < form.cboxLoadedInvoice->count(); ++i)
            numbers.push_back(form.cboxLoadedInvoice->itemText(i));
        return numbers;
    }

    std::vector<QString> messages;
};

TEST_F(MailerWindowTest, LoadAllListsEachInvoiceOnceWithoutVoidedAndRendersTheChosenOne)
{
    TBexaMailerMainForm form;
    form.OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file("12-1998.bwl").string()));
    form.GetAllInvoices();
    const std::vector<QString> numbers = listed(form);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), QStringLiteral("A-1003")), 0) << "voided is listed";
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), QStringLiteral("A-1001")), 1);
    ASSERT_TRUE(form.loadedInvoice());
    EXPECT_EQ(form.loadedInvoice()->record.InvoiceNumber, numbers.front().toStdString());
    EXPECT_FALSE(form.bodyIsSendable());

    form.btnViewClick();
    EXPECT_TRUE(form.bodyIsSendable());
    EXPECT_EQ(form.memoInvoiceBody->toPlainText().split(QLatin1Char('\n')).constFirst(), QStringLiteral("Bexa Shop"));

    // Choosing another entry clears the body and the address until it is rendered.
    form.cboxLoadedInvoice->setCurrentIndex(1);
    form.cboxLoadedInvoiceChange(true);
    EXPECT_FALSE(form.bodyIsSendable());
    EXPECT_TRUE(form.memoInvoiceBody->toPlainText().isEmpty());
    EXPECT_TRUE(form.editBillEmailAddress->text().isEmpty());
}

TEST_F(MailerWindowTest, OpeningFailuresSayWhatIsWrongAndLeaveNoLogOpen)
{
    struct Case {
        std::string file;
        QString message;
    };
    folder.write("lonely.bwl", folder.bytes("12-1998.bwl"));
    folder.write("short.bwl", "xx");
    folder.write("short.bwi", "");
    const std::vector<Case> cases{{"missing.bwl", QStringLiteral("missing.bwl not found.")},
                                  {"lonely.bwl", QStringLiteral("lonely.bwi not found.")},
                                  {"short.bwl", QStringLiteral("Unrecognized file format")}};
    for (const Case& c : cases) {
        TBexaMailerMainForm form;
        form.OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file("12-1998.bwl").string()));
        form.GetAllInvoices();
        ASSERT_TRUE(form.log().isOpen());
        messages.clear();
        form.OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file(c.file).string()));
        form.GetAllInvoices();
        EXPECT_FALSE(form.log().isOpen()) << c.file;
        EXPECT_EQ(form.cboxLoadedInvoice->count(), 0) << c.file;
        ASSERT_FALSE(messages.empty()) << c.file;
        EXPECT_EQ(messages.front(), c.message);
    }
}

TEST_F(MailerWindowTest, HandOffOpensTheLogAndChoosesTheInvoiceOnce)
{
    SettingsCatalogue catalogue = settings();
    catalogue.setOpenLast(true);
    catalogue.setHandOffFileName("12-1998.bwl");
    catalogue.setHandOffInvoiceNumber("A-1004");
    catalogue.setMailerAutoLoad(true);
    TBexaMailerMainForm form;
    form.HandOff();
    ASSERT_TRUE(form.loadedInvoice());
    EXPECT_EQ(form.cboxLoadedInvoice->currentText(), QStringLiteral("A-1004"));
    EXPECT_EQ(form.loadedInvoice()->record.InvoiceNumber, "A-1004");
    EXPECT_TRUE(form.bodyIsSendable());
    EXPECT_FALSE(settings().openLast());

    form.cboxLoadedInvoice->setCurrentIndex(0);
    form.cboxLoadedInvoiceChange(false);
    form.HandOff();
    EXPECT_NE(form.cboxLoadedInvoice->currentText(), QStringLiteral("A-1004")) << "hand-off done twice";
}

TEST_F(MailerWindowTest, ARefusedSendSaysSoAndLeavesTheInvoiceUnsent)
{
    TBexaMailerMainForm form;
    // No server listens on the port: the connection is refused.
    form.smtp().SetServiceName("x-bexa-test-no-such-service");
    form.smtp().SetDefaultPort(9);
    form.OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    form.btnViewClick();
    form.editBillEmailAddress->setText(QStringLiteral("ann@example.com"));
    form.editFromEmailAddress->setText(QStringLiteral("seller@example.com"));
    form.editSMTPServer->setText(QStringLiteral("127.0.0.1"));
    std::vector<MessageBoxPort::Message> shown;
    MessageBoxPort::setResponderForTesting([&](const MessageBoxPort::Message& message) {
        shown.push_back(message);
        return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    form.sendSelectedInvoiceClick();
    EXPECT_TRUE(form.isSending());
    EXPECT_FALSE(form.tbtnEmailInvoice->isEnabled()) << "a second send could start";
    for (int wait = 0; wait < 200 && form.isSending(); ++wait)
        QTest::qWait(20);
    ASSERT_FALSE(form.isSending());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("System currently connected to the Internet."));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Mailing Error"));
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Could not send A-1001.\nCheck configuration.")));
    EXPECT_TRUE(form.bodyIsSendable());
}

TEST_F(MailerWindowTest, MailServerFieldsFallBackToTheirDefaults)
{
    TBexaMailerMainForm form;
    form.cboxPriority->setEditText(QStringLiteral("Urgent"));
    EXPECT_EQ(form.cboxPriority->currentText(), QStringLiteral("Normal"));
    form.cboxPriority->setEditText(QStringLiteral("high"));
    EXPECT_EQ(form.cboxPriority->currentText(), QStringLiteral("high"));
    form.editTimeOutSeconds->clear();
    QTest::keyClicks(form.editTimeOutSeconds, QStringLiteral("x"));
    EXPECT_EQ(form.editTimeOutSeconds->text(), QStringLiteral("60"));
}

TEST_F(MailerWindowTest, ScreenshotOfAListedLog)
{
    TBexaMailerMainForm form;
    form.OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    form.show();
    QTest::qWait(50);
    const std::filesystem::path shot = std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / "mailer-main-window.png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    form.btnViewClick();
    QTest::qWait(50);
    const std::filesystem::path body = std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / "mailer-invoice-body.png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(body.string())));
}


TEST_F(MailerWindowTest, AHandlerThatFailsIsShownAndTheMailerStays)
{
    TBexaMailerMainForm form;
    testsupport::expectSlotFailureIsShownAndWindowStays(form, *form.tbtnViewInvoice,
                                                        &TTransparentButton::OnClick);
}

} // namespace
} // namespace bexa
