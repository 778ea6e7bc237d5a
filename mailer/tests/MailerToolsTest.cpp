/*
 * Enters payments, adds late charges and transfers a recurring invoice from the mailer's main
 * window, then compares the files on disk with what should have been written. Most tests load and
 * render an invoice with show(), set a runner that fills the dialog in, call the menu handler, and
 * look at the decoded records and the captured messages. The runner has to be set before the
 * handler is called, since the handler is what runs it. Some tests also take write access away and
 * act under another account, to see what is refused, when, and in which words.
 */
#include "logs/payment/TInvoiceStatusForm.h"
#include "logs/tests/FixtureLogs.h"
#include "mailer/TBexaMailerMainForm.h"
#include "mailer/TChargesForm.h"
#include "mailer/tests/RecordDecoder.h"
#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/SettingsCatalogue.h"
#include "tests/AnotherAccount.h"
#include "tests/ChildProcess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <optional>

#include <sys/stat.h>

namespace bexa {
namespace {

// Length in bytes of one record in the log file. Records follow each other from the start of the
// file, so the first takes bytes 0 to 1131 and the second 1132 to 2263.
constexpr std::size_t LogRecordSize = 1132;

// The Tools menu of the main window over the fixture log 12-1998.bwl (written by the
// independent Python encoder). The payment and charge dialogs are answered by the runner
// each test gives the window, so no modal loop runs; message boxes are answered Yes or OK
// unless a test says otherwise.
class MailerToolsTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        // The answer follows the buttons of the box: Yes where there is such a button, otherwise
        // OK. The texts are kept in the order raised, so a question comes before the outcome it
        // leads to.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages.push_back(message.text);
            return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    // Opens the log and renders the invoice, as the user does before Tools is offered.
    void show(const std::string& log, const QString& number)
    {
        form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QString::fromStdString(log));
        form.GetAllInvoices();
        form.SelectInvoiceTab->cboxLoadedInvoice->setCurrentIndex(form.SelectInvoiceTab->cboxLoadedInvoice->findText(number));
        form.cboxLoadedInvoiceChange(true);
        form.btnViewClick();
        // An ASSERT in a helper ends the helper, not the test, so after a failure here the calling
        // test still goes on.
        ASSERT_TRUE(form.actionPayment->isEnabled());
        // Drops whatever loading and viewing reported, so that the message counts in the tests
        // start at the menu command.
        messages.clear();
    }

    // Decodes the file on disk afresh, one text per record with bars between the fields. Counted
    // from 0, field 2 holds the terms, 4 the credit and 5 the credit's date.
    std::vector<std::string> logLines() const { return decodedRecords(folder.file("12-1998.bwl"), "log"); }

    void useRecurringLog() const
    {
        // The log counts as recurring under this name, so tests call this before show() opens it.
        // The item file is renamed along with it to keep the two a pair.
        std::filesystem::rename(folder.file("12-1998.bwl"), folder.file("monthly.bwl"));
        std::filesystem::rename(folder.file("12-1998.bwi"), folder.file("monthly.bwi"));
    }

    // Fills the charges dialog as a user charging 5 % of the balance for late payment would.
    static int chargeFivePercent(TChargesForm& charges)
    {
        charges.rbPercentage->click();
        charges.Edit2->clear();
        QTest::keyClicks(charges.Edit2, QStringLiteral("5"));
        charges.ComboBox1->setEditText(QStringLiteral("Late Payment Charge"));
        charges.Edit1->setText(QStringLiteral("Paid after 30 days"));
        charges.BitBtn1->click();
        return charges.result();
    }

    std::vector<QString> messages;
    // Built with the fixture, before SetUp writes the logs, so a test has to load them through
    // show(). Being declared after the message list, it is destroyed before it.
    TBexaMailerMainForm form;
};

// Types into the amount box as the user does, so the dialog reacts to each key.
void typeAmount(TInvoiceStatusForm& dialog, const QString& amount)
{
    dialog.editToApply->clear();
    QTest::keyClicks(dialog.editToApply, amount);
}

// The expected log is the one read before the payment with a single line rebuilt. Comparing the
// whole of it makes a change to any other record fail too.
TEST_F(MailerToolsTest, APaymentRewritesOnlyTheInvoiceFoundAndShowsItAgain)
{
    struct Case {
        QString number;
        QString amount;
        QString status;
        std::string terms;
        std::string credit;
        std::string creditDate;
        std::size_t index;
    };
    const std::string paymentDate = pythonRepr(now);
    const std::vector<Case> cases{
        // 140.00 in all with 10.00 applied: 25 more leaves the terms.
        {QStringLiteral("A-1001"), QStringLiteral("25"), {}, "NET 30", "35.0", paymentDate, 0},
        // Ten per cent of 2.50 applied: a new status with nothing paid turns the credit into
        // its amount and keeps the last payment date.
        {QStringLiteral("A-1007"), QStringLiteral("0"), QStringLiteral("PAST DUE"), "PAST DUE", "0.25",
         pythonRepr(DateTime::encodeDate(1998, 12, 20) + 0.75), 6},
    };
    for (const Case& c : cases) {
        show("12-1998.bwl", c.number);
        // Read again for each case, so the second one also expects the first one's payment to be
        // still in the file.
        std::vector<std::string> expected = logLines();
        form.SelectInvoiceTab->setPaymentDialogRunner([&](TInvoiceStatusForm& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Payment - ") + c.number);
            typeAmount(dialog, c.amount);
            if (!c.status.isEmpty()) {
                dialog.ComboBox1->lineEdit()->clear();
                QTest::keyClicks(dialog.ComboBox1->lineEdit(), c.status);
            }
            dialog.BitBtn1->click();
            return dialog.result();
        });
        form.menuPaymentClick();

        std::string& line = expected[c.index];
        std::vector<std::string> fields;
        // Splits the line at its bars. When no bar is left, the length computed from npos reaches
        // past the end and substr takes the rest, so the last field is stored before the loop
        // ends.
        for (std::size_t start = 0;;) {
            const std::size_t bar = line.find('|', start);
            fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        // line refers into the expected list, so this changes the list itself. For A-1001 the
        // terms stay NET 30 and the credit becomes 10 + 25 = 35.0; fields 0, 1, 3 and 6 are put
        // back as read.
        line = fields[0] + "|" + fields[1] + "|" + c.terms + "|" + fields[3] + "|" + c.credit + "|" + c.creditDate
            + "|" + fields[6];
        EXPECT_EQ(logLines(), expected) << c.number.toStdString();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("Payment - ") + c.number + QStringLiteral(" applied.")))
            << messages[0].toStdString();
        // Shown again as it now stands, ready to be sent.
        EXPECT_TRUE(form.bodyIsSendable());
        ASSERT_TRUE(form.SelectInvoiceTab->loadedInvoice());
        EXPECT_EQ(form.SelectInvoiceTab->loadedInvoice()->record.Terms, c.terms);
    }
    // A-1007 was handled last, so its credit is the one in the body, under the date that was kept.
    EXPECT_TRUE(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().contains(QStringLiteral("Credits (Dec 20, 1998):                     [$0.25]")))
        << form.ViewInvoiceTab->memoInvoiceBody->toPlainText().toStdString();
}

TEST_F(MailerToolsTest, ARecordChangedMeanwhileIsLeftAsItIs)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    std::string changed;
    // The runner is called after the window found the record and before the payment is written,
    // the gap in which another program can change the file.
    form.SelectInvoiceTab->setPaymentDialogRunner([&](TInvoiceStatusForm& dialog) {
        // Another program puts A-1002 where A-1001 was found.
        const std::string bytes = folder.bytes("12-1998.bwl");
        // Puts the second record in front of everything from the second record on. A-1002 then
        // stands at positions 0 and 1, and the file keeps its length, so the change shows in the
        // content of the record and not in the file size.
        changed = bytes.substr(LogRecordSize, LogRecordSize) + bytes.substr(LogRecordSize);
        folder.write("12-1998.bwl", changed);
        typeAmount(dialog, QStringLiteral("25"));
        dialog.BitBtn1->click();
        return dialog.result();
    });
    form.menuPaymentClick();
    EXPECT_EQ(folder.bytes("12-1998.bwl"), changed);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), TInvoiceStatusForm::changedMeanwhileText);
}

TEST_F(MailerToolsTest, AWrongAmountKeepsTheDialogOpenUntilItIsANumber)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    const std::string before = folder.bytes("12-1998.bwl");
    form.SelectInvoiceTab->setPaymentDialogRunner([&](TInvoiceStatusForm& dialog) {
        // The last character is the letter O, not a zero.
        typeAmount(dialog, QStringLiteral("2O"));
        // The status changed, so OK is on again although the amount is no number.
        QTest::keyClicks(dialog.ComboBox1->lineEdit(), QStringLiteral("!"));
        EXPECT_TRUE(dialog.BitBtn1->isEnabled());
        messages.clear();
        dialog.BitBtn1->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Not a valid number.")});
        EXPECT_EQ(folder.bytes("12-1998.bwl"), before);
        // The dialog is still open, so the amount is corrected in place. The 10.00 applied earlier
        // and these 20 make the 30.0 looked for below.
        typeAmount(dialog, QStringLiteral("20"));
        dialog.BitBtn1->click();
        return dialog.result();
    });
    form.menuPaymentClick();
    EXPECT_EQ(logLines().front().substr(0, 6), "A-1001");
    EXPECT_NE(logLines().front().find("|30.0|"), std::string::npos) << logLines().front();
}

TEST_F(MailerToolsTest, CancelWritesNothing)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    const std::string before = folder.bytes("12-1998.bwl");
    form.SelectInvoiceTab->setPaymentDialogRunner([](TInvoiceStatusForm& dialog) {
        // An amount is typed before Cancel, so a dialog that wrote its input on the way would be
        // caught by the byte comparison.
        typeAmount(dialog, QStringLiteral("25"));
        dialog.BitBtn2->click();
        return dialog.result();
    });
    form.menuPaymentClick();
    EXPECT_EQ(folder.bytes("12-1998.bwl"), before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MailerToolsTest, AFailureInsideThePaymentIsReportedAndWritesNothing)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    const std::string before = folder.bytes("12-1998.bwl");
    // Thrown in place of the dialog's answer, so the exception has to be caught on the way out of
    // the menu command. Its text ends the message shown.
    form.SelectInvoiceTab->setPaymentDialogRunner([](TInvoiceStatusForm&) -> int { throw std::runtime_error("out of memory"); });
    form.menuPaymentClick();
    EXPECT_EQ(folder.bytes("12-1998.bwl"), before);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Could not apply a payment to invoice A-1001: out of memory")});
}

// Files that may only be read: the balance is read from them all the same; only a write
// that is really asked for is refused, naming the file.
class ReadOnlyLogTest : public MailerToolsTest {
protected:
    void makeReadOnly(const std::vector<std::string>& names) const
    {
        // Mode 755 lets other accounts enter the folder and read it, but not create, rename or
        // remove files there.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        for (const std::string& name : names)
            ASSERT_EQ(::chmod(folder.file(name).c_str(), 0444), 0);
    }
};

TEST_F(ReadOnlyLogTest, AChargeReadsTheBalanceAndRefusesOnlyTheWriteNamingTheItemFile)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    makeReadOnly({"12-1998.bwl", "12-1998.bwi"});
    const std::string items = folder.bytes("12-1998.bwi");
    bool asked = false;
    form.SelectInvoiceTab->setChargesDialogRunner([&](TChargesForm& charges) {
        asked = true;
        return chargeFivePercent(charges);
    });
    {
        // Permission bits do not hold back root, so the command runs under another account. The
        // block keeps the switch to this one call, and the checks come after it.
        const test::AsNobody nobody;
        form.menuLateChargeClick();
    }
    EXPECT_TRUE(asked) << "reading the balance needs no write access";
    // First the question, with 5 % of 130.00, then the failed write. That the amount is right
    // shows that the balance was read from files this account may not write.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("$6.50"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Could not add the charge:"))) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("12-1998.bwi"))) << messages[1].toStdString();
    EXPECT_EQ(folder.bytes("12-1998.bwi"), items);
}

TEST_F(ReadOnlyLogTest, APaymentNeedsOnlyTheLogWritable)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    makeReadOnly({"12-1998.bwi"});
    ASSERT_EQ(::chmod(folder.file("12-1998.bwl").c_str(), 0666), 0);
    // Has to come after makeReadOnly, which sets the folder to 755. With the log and the folder
    // open to other accounts, the item file is the one thing left that refuses a write.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    form.SelectInvoiceTab->setPaymentDialogRunner([](TInvoiceStatusForm& dialog) {
        typeAmount(dialog, QStringLiteral("20"));
        dialog.BitBtn1->click();
        return dialog.result();
    });
    {
        const test::AsNobody nobody;
        form.menuPaymentClick();
    }
    EXPECT_NE(logLines().front().find("|30.0|"), std::string::npos) << logLines().front();
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains(QStringLiteral("Cannot"))) << message.toStdString();
}

// A read-only log is refused before the dialog opens; a write that fails once the dialog
// closed says only that, never that the payment was applied.
TEST_F(ReadOnlyLogTest, APaymentIsRefusedOrFailsWithoutBeingSaidToBeApplied)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    const std::string log = folder.bytes("12-1998.bwl");
    makeReadOnly({"12-1998.bwl"});
    bool asked = false;
    form.SelectInvoiceTab->setPaymentDialogRunner([&](TInvoiceStatusForm& dialog) {
        asked = true;
        dialog.reject();
        return dialog.result();
    });
    {
        const test::AsNobody nobody;
        // If the log can still be written at this point, the refusal cannot be provoked, so the
        // test is skipped rather than failed.
        if (test::writableToThisAccount(folder.file("12-1998.bwl")))
            GTEST_SKIP() << "no other account to take";
        form.menuPaymentClick();
    }
    EXPECT_FALSE(asked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Nothing was written: you may not write ")
                               + QString::fromStdString(folder.file("12-1998.bwl").string())
                               + QStringLiteral(" (Permission denied).\nAsk whoever looks after the program folder "
                                                "to let you write it, then try again."));

    // Second half: access is given back so that the check before the dialog passes and the dialog
    // opens. The write then has to fail later, after OK.
    ASSERT_EQ(::chmod(folder.file("12-1998.bwl").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    messages.clear();
    // An optional, because the account is taken inside the runner and has to last until the menu
    // command returns; a plain local in the runner would end with it, before the write.
    std::optional<test::AsNobody> nobody;
    form.SelectInvoiceTab->setPaymentDialogRunner([&](TInvoiceStatusForm& dialog) {
        typeAmount(dialog, QStringLiteral("7"));
        dialog.BitBtn1->click();
        // Another user takes the write access away while the dialog is open.
        EXPECT_EQ(::chmod(folder.file("12-1998.bwl").c_str(), 0444), 0);
        // Taken after the chmod, since changing the mode is up to the file's owner or root, and
        // kept beyond the return because the payment is written once the dialog has closed.
        nobody.emplace();
        return dialog.result();
    });
    form.menuPaymentClick();
    nobody.reset();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("12-1998.bwl: Permission denied"))) << messages[0].toStdString();
    EXPECT_EQ(folder.bytes("12-1998.bwl"), log);
}

TEST_F(MailerToolsTest, ARecurringLogTakesNeitherPaymentsNorCharges)
{
    useRecurringLog();
    show("monthly.bwl", QStringLiteral("A-1001"));
    const std::string log = folder.bytes("monthly.bwl");
    const std::string items = folder.bytes("monthly.bwi");
    bool asked = false;
    // Would accept at once if it were called, so both the flag and the unchanged bytes show that
    // the refusal comes before the dialog.
    form.SelectInvoiceTab->setPaymentDialogRunner([&](TInvoiceStatusForm&) {
        asked = true;
        return int(QDialog::Accepted);
    });
    form.menuPaymentClick();
    form.menuLateChargeClick();
    EXPECT_FALSE(asked);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], PaymentEntry::recurringLogText);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Charges are added to the transferred invoices")));
    EXPECT_EQ(folder.bytes("monthly.bwl"), log);
    EXPECT_EQ(folder.bytes("monthly.bwi"), items);
}

TEST_F(MailerToolsTest, APercentageChargeIsTakenOfTheBalanceAndTheInvoiceShownAgain)
{
    // A-1001: 140.00 in all, 10.00 paid.
    show("12-1998.bwl", QStringLiteral("A-1001"));
    const std::vector<std::string> before = decodedRecords(folder.file("12-1998.bwi"), "items");
    form.SelectInvoiceTab->setChargesDialogRunner([](TChargesForm& charges) {
        EXPECT_EQ(charges.windowTitle(), QStringLiteral("Add Charge to Invoice A-1001"));
        return chargeFivePercent(charges);
    });
    form.menuLateChargeClick();
    std::vector<std::string> expected = before;
    // The balance is 140.00 - 10.00 = 130.00, and 5 % of it is the 6.5 in the last field. The
    // charge becomes a record of its own at the end of the item file, and the records before it
    // stay as they were.
    expected.push_back("A-1001|01-10-99|Late Payment Charge|Paid after 30 days|1.0|0.0|0.0|6.5");
    EXPECT_EQ(decodedRecords(folder.file("12-1998.bwi"), "items"), expected);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("The following charge will be added:\n  \u00B7Charge: Late Payment Charge\n"
                                          "  \u00B7Description: Paid after 30 days\n  \u00B7Amount: $6.50"));
    EXPECT_TRUE(form.bodyIsSendable());
    EXPECT_TRUE(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().contains(QStringLiteral("Late Payment Charge")));

    // Cancel to the question adds nothing, and the invoice is still shown again.
    MessageBoxPort::setResponderForTesting([](const MessageBoxPort::Message&) { return QMessageBox::Cancel; });
    // The runner set above still fills in the charge window and presses OK; what is cancelled now
    // is the question after it. The item file must therefore hold the first charge and no second
    // one.
    form.menuLateChargeClick();
    EXPECT_EQ(decodedRecords(folder.file("12-1998.bwi"), "items"), expected);
    EXPECT_TRUE(form.bodyIsSendable());
}

// Another user's merge voids the invoice while the charge window is open: the confirmed
// charge is refused, nothing is appended, and the invoice is shown as it is now.
TEST_F(MailerToolsTest, AChargeConfirmedAfterAnotherUserVoidedTheInvoiceIsNotAdded)
{
    show("12-1998.bwl", QStringLiteral("A-1001"));
    const std::string items = folder.bytes("12-1998.bwi");
    form.SelectInvoiceTab->setChargesDialogRunner([&](TChargesForm& charges) {
        charges.Edit2->clear();
        QTest::keyClicks(charges.Edit2, QStringLiteral("5"));
        charges.ComboBox1->setEditText(QStringLiteral("Late Payment Charge"));
        charges.Edit1->setText(QStringLiteral("Paid after 30 days"));
        charges.BitBtn1->click();
        // The other user is played by a child process that opens the log for itself. It runs after
        // OK was pressed but before the runner returns, so the window goes on with the invoice as
        // it was loaded, while the file already says VOID.
        EXPECT_TRUE(test::succeedsInChild([] {}, [&] {
            LogFile log = OpenLogFile("12-1998.bwl");
            InvoiceRecord voided = *log.read(0);
            voided.Terms = "VOID";
            log.write(0, voided);
        }));
        return charges.result();
    });
    form.menuLateChargeClick();
    // The first message is the question about the charge, answered OK, so the refusal can only
    // come from a check made after the user confirmed.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], TInvoiceStatusForm::changedMeanwhileText);
    EXPECT_EQ(folder.bytes("12-1998.bwi"), items);
    EXPECT_TRUE(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().contains(QStringLiteral("VOID")))
        << form.ViewInvoiceTab->memoInvoiceBody->toPlainText().toStdString();
}

TEST_F(MailerToolsTest, ATransferOpensTheLogWrittenAndBillsThePeriodOnce)
{
    useRecurringLog();
    SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Mailer);
    settings.setSerialInvoices(true);
    settings.setStartingInvoice("101");
    // The next number follows the last one used, so with 120 here the transferred invoice becomes
    // 121.
    settings.setLastInvoice("120");
    // A-1008 of Dec 28 is billed again on Jan 27.
    const DateTimeValue statementDate = DateTime::encodeDate(1999, 1, 27) + 0.5;
    show("monthly.bwl", QStringLiteral("A-1008"));

    // Cancelled at the question: nothing written, no number used.
    MessageBoxPort::setResponderForTesting([](const MessageBoxPort::Message&) { return QMessageBox::Cancel; });
    form.menucopySelectedClick(true);
    // Neither the month's log nor the file that notes transfers may exist yet, and the last number
    // is still 120, so a later transfer leaves no gap in the numbering.
    EXPECT_FALSE(std::filesystem::exists(folder.file("01-1999.bwl")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("m-01-1999.log")));
    EXPECT_EQ(settings.lastInvoiceText(), "120");

    MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
        messages.push_back(message.text);
        return QMessageBox::Ok;
    });
    form.menucopySelectedClick(true);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], QStringLiteral("A-1008 copied to 01-1999.bwl as\nInvoice 121."));
    EXPECT_EQ(settings.lastInvoiceText(), "121");
    const std::vector<std::string> filed = decodedRecords(folder.file("01-1999.bwl"), "log");
    ASSERT_EQ(filed.size(), 1u);
    // The search starts at 4, just behind "121|", and so finds the bar that ends the date. The
    // comparison covers the number and the statement date, both with their bars, and leaves the
    // other fields out.
    EXPECT_EQ(filed[0].substr(0, filed[0].find('|', 4) + 1), "121|" + pythonRepr(statementDate) + "|");
    EXPECT_EQ(folder.bytes("m-01-1999.log"), "A-1008\t01-27-1999\r\n");
    // The window now works on the log written, wherever the program was started from.
    EXPECT_EQ(form.SelectInvoiceTab->log().model().logPath(), folder.file("01-1999.bwl"));
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->itemText(0), QStringLiteral("121"));

    // The window has moved on to 01-1999.bwl, so the recurring log is opened again for the second
    // try. show() also empties the message list, which leaves the refusal as its one entry.
    show("monthly.bwl", QStringLiteral("A-1008"));
    form.menucopySelectedClick(true);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Invoice A-1008 was already transferred for this period.")});
    EXPECT_EQ(decodedRecords(folder.file("01-1999.bwl"), "log"), filed);
}

} // namespace
} // namespace bexa
