/*
 * Checks which bytes of the logs and item files change when invoices are paid or edited, and that
 * a refused action changes none. Tests write fixture files, often with a second log that holds
 * copies of the same invoices, and then act through the viewer form, the payment entry or the edit
 * dialog. Afterwards they read the files again from disk and compare them with bytes saved
 * earlier. Message boxes are answered by a responder that collects their texts, so a test can
 * check both what was written and what the user was told. Some tests take another account for a
 * while to meet real permission errors.
 */
#include "viewer/TViewerForm.h"

#include "logs/InvoiceMerger.h"
#include "logs/payment/InvoicePayment.h"
#include "logs/payment/PaymentEntry.h"
#include "logs/payment/TInvoiceStatusForm.h"
#include "logs/tests/FixtureLogs.h"
#include "platform/core/SyncFolder.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/DataFile.h"
#include "records/InvoiceLogRoutines.h"
#include "tests/AnotherAccount.h"
#include "tests/ChildProcess.h"
#include "viewer/TEditInvoiceForm.h"
#include "widgets/TUpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <QToolButton>

namespace bexa {
namespace {

// The length of one log record in bytes. The tests cut logs at multiples of it, so it has to agree
// with the log's file format.
constexpr std::size_t LogRecordSize = 1132;

// What the viewer writes, and refuses to write, to a log and its item file.
class ViewerWrites : public FixtureLogs {
protected:
    void SetUp() override
    {
        // The responder is shared by the whole process and holds this fixture, so TearDown has to
        // remove it. Tests that need another answer set their own over it.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages << message.text;
            return QMessageBox::Yes;
        });
        // A dialog that opens although the write was refused is noted and closed, so the
        // test goes on.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            // The timer also fires inside a modal dialog's own event loop, which is why it can
            // close a dialog that would otherwise block the test.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs << dialog->windowTitle();
                dialog->reject();
            }
        });
        watchdog.start(50);
    }
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    // Does what a user does who types a log's name and confirms it.
    void open(TViewerForm& form, const QString& name)
    {
        form.OvcComboBoxEdit->setEditText(name);
        form.OvcComboBoxReady();
    }
    // Pays through the payment dialog of the invoice as the model loads it.
    PaymentEntry::Outcome pay(LogModel& model, const std::string& number, const QString& amount, const QString& status)
    {
        // The function passed in takes the place of showing the dialog: it fills in the fields and
        // returns the dialog's result.
        return PaymentEntry::apply(nullptr, model, *model.load(number), "mmm dd, yyyy",
                                   [&](TInvoiceStatusForm& dialog) {
                                       dialog.editToApply->setText(amount);
                                       // QLineEdit emits textEdited for typing but not for
                                       // setText, so the signal is sent by hand to let the dialog
                                       // react to the amount.
                                       emit dialog.editToApply->textEdited(amount);
                                       dialog.ComboBox1->setEditText(status);
                                       return int(QDialog::Accepted);
                                   })
            .outcome;
    }
    // The annual log holding the month's invoices in another order, so each copy stands at
    // another index; its items likewise.
    void fileIntoYear() const
    {
        const std::string month = folder.bytes("12-1998.bwl");
        // Moves the first four records to the end, a cut at byte 4 * 1132 = 4528. In a log of n
        // records, index 4 becomes 0 and index 0 becomes n - 4.
        folder.write("1998.bwl", month.substr(4 * LogRecordSize) + month.substr(0, 4 * LogRecordSize));
        // The item file is copied unchanged, so the two can later be compared as a whole.
        std::filesystem::copy_file(folder.file("12-1998.bwi"), folder.file("1998.bwi"));
    }
    // Reads the record from the file on disk, not from a model that might show a change it never
    // wrote. If the number is not found the test is marked failed and an empty record comes back.
    static InvoiceRecord invoiceIn(const char* log, const char* number)
    {
        InvoiceRecord record;
        EXPECT_TRUE(FindInvoice(OpenLogFile(log), number, record)) << log << " " << number;
        return record;
    }

    QStringList messages;
    QStringList dialogs;
    QTimer watchdog;
};

TEST_F(ViewerWrites, ADamagedLogIsNeverWritten)
{
    write("damaged");
    // Taken before the form opens the log, so a change made by merely opening it would be noticed
    // too.
    const std::string logBytes = folder.bytes("12-1998.bwl");
    const std::string itemBytes = folder.bytes("12-1998.bwi");
    TViewerForm form;
    open(form, QStringLiteral("12-1998.bwl"));
    ASSERT_TRUE(messages.join('|').contains(QStringLiteral("The last 100 bytes of 12-1998.bwl")));
    form.btnAllInvoices->click();
    // Opening has already reported the damage. Clearing leaves just the answers to the three
    // commands below, one box for each.
    messages.clear();
    form.EditInvoiceStatus1Click();
    form.EditInvoice1Click();
    form.MergeInvoices1Click();
    ASSERT_EQ(messages.size(), 3);
    for (const QString& message : messages)
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nothing was written: 12-1998.bwl is opened for reading only, "
                                                      "since it is damaged.\nThe last 100 bytes")))
            << message.toStdString();
    // The watchdog would have noted any dialog that opened despite the refusal.
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(',').toStdString();
    EXPECT_EQ(folder.bytes("12-1998.bwl"), logBytes);
    EXPECT_EQ(folder.bytes("12-1998.bwi"), itemBytes);
}

TEST_F(ViewerWrites, TheItemFileIsFoundWhateverTheCaseOfItsName)
{
    write("main");
    std::filesystem::rename(folder.file("12-1998.bwl"), folder.file("UPPER.BWL"));
    std::filesystem::rename(folder.file("12-1998.bwi"), folder.file("UPPER.BWI"));
    LogModel model;
    const LogModel::OpenResult opened = model.open("UPPER.BWL");
    ASSERT_EQ(opened.outcome, LogModel::OpenOutcome::Opened);
    EXPECT_EQ(opened.damage, "");
    // The path carries the name as it stands on disk, in upper case, and not one built from the
    // log's name with a lower-case extension.
    EXPECT_EQ(model.itemPath(), folder.file("UPPER.BWI"));
    EXPECT_EQ(model.load("A-1001")->lines.size(), 2u);
    EXPECT_EQ(pay(model, "A-1001", QStringLiteral("130"), QStringLiteral("PAID")), PaymentEntry::Outcome::Recorded);
    // The invoice already carries a credit of 10, so a payment of 130 makes it 140.
    EXPECT_EQ(invoiceIn("UPPER.BWL", "A-1001").Credit, 140);
    // A second item file with a lower-case extension would show that the payment had missed the
    // existing one.
    EXPECT_FALSE(std::filesystem::exists(folder.file("UPPER.bwi")));
}

TEST_F(ViewerWrites, ALogWithoutItemFileSaysSoAndIsOnlyRead)
{
    write("main");
    std::filesystem::remove(folder.file("12-1998.bwi"));
    const std::string logBytes = folder.bytes("12-1998.bwl");
    TViewerForm form;
    open(form, QStringLiteral("12-1998.bwl"));
    // One box tells both facts: the lines are missing, and the log is therefore read only.
    EXPECT_EQ(messages, QStringList{"The item file 12-1998.bwi of 12-1998.bwl was not found: its invoices show no lines.\n"
                                    "The log is opened for reading only: payments, edits and merges are refused."});
    form.btnAllInvoices->click();
    messages.clear();
    form.EditInvoiceStatus1Click();
    form.EditInvoice1Click();
    form.MergeInvoices1Click();
    EXPECT_EQ(messages.size(), 3);
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(',').toStdString();
    EXPECT_EQ(folder.bytes("12-1998.bwl"), logBytes);
    // Neither opening nor the refused commands may create an empty item file in place of the
    // missing one.
    EXPECT_FALSE(std::filesystem::exists(folder.file("12-1998.bwi")));
}

TEST_F(ViewerWrites, APaymentReachesTheInvoiceInEveryLogItWasFiledInto)
{
    write("main");
    fileIntoYear();
    // A log with the same invoices whose name gives no month or year. It does not count as a log
    // the invoice was filed into, so its bytes must stay the same.
    std::filesystem::copy_file(folder.file("12-1998.bwl"), folder.file("monthly.bwl"));
    const std::string recurring = folder.bytes("monthly.bwl");

    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    ASSERT_EQ(pay(model, "A-1001", QStringLiteral("130"), QStringLiteral("PAID")), PaymentEntry::Outcome::Recorded);
    for (const char* log : {"12-1998.bwl", "1998.bwl"}) {
        const InvoiceRecord paid = invoiceIn(log, "A-1001");
        EXPECT_EQ(paid.Credit, 140) << log;
        EXPECT_EQ(paid.CreditDate, now) << log;
        EXPECT_EQ(paid.Terms, "PAID") << log;
    }
    // The copies agree record for record.
    const std::string month = folder.bytes("12-1998.bwl");
    const std::string year = folder.bytes("1998.bwl");
    // The same cut as in fileIntoYear. It holds only if the payment found the copy by its number:
    // written at the month's index, it would have changed another invoice in the year's log.
    EXPECT_EQ(year, month.substr(4 * LogRecordSize) + month.substr(0, 4 * LogRecordSize));
    EXPECT_EQ(folder.bytes("monthly.bwl"), recurring);

    // And the other way round: a status changed in the year's log reaches the month's.
    ASSERT_EQ(model.open("1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    // An amount of 0 with a new status still counts as recorded; here it is the terms that change.
    ASSERT_EQ(pay(model, "A-1008", QStringLiteral("0"), QStringLiteral("PAST DUE")), PaymentEntry::Outcome::Recorded);
    EXPECT_EQ(invoiceIn("12-1998.bwl", "A-1008").Terms, "PAST DUE");
    EXPECT_EQ(folder.bytes("1998.bwl"), folder.bytes("12-1998.bwl").substr(4 * LogRecordSize)
                                            + folder.bytes("12-1998.bwl").substr(0, 4 * LogRecordSize));
}

TEST_F(ViewerWrites, ADamagedCopyStopsThePaymentBeforeAnythingIsWritten)
{
    write("main");
    fileIntoYear();
    // Five bytes after the last whole record make the year's log damaged, while the month's log,
    // the one being opened, is intact.
    folder.write("1998.bwl", folder.bytes("1998.bwl") + "stray");
    const std::string month = folder.bytes("12-1998.bwl");
    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    // The copies are checked before the first write. Otherwise the month's log would hold the
    // payment and the year's would not.
    EXPECT_EQ(pay(model, "A-1001", QStringLiteral("130"), QStringLiteral("PAID")), PaymentEntry::Outcome::Refused);
    EXPECT_EQ(messages.back(), "Nothing was written: 1998.bwl is opened for reading only, since it is damaged.\n"
                               "The last 5 bytes of 1998.bwl are not a whole record and were left out.");
    EXPECT_EQ(folder.bytes("12-1998.bwl"), month);
}

// A voided invoice is refused before the dialog opens; an invoice whose copy another viewer
// merged away in the year's log is refused when the payment is confirmed, naming that log;
// neither writes anything.
TEST_F(ViewerWrites, APaymentOnAVoidedInvoiceOrAMergedAwayCopyIsRefusedAndSaysWhy)
{
    write("main");
    fileIntoYear();
    // Merges in the year's log alone, so A-1001 is voided there and still open in the month's log.
    InvoiceMerger::merge({folder.file("1998.bwl"), folder.file("1998.bwi"), {"A-1001", "A-1007"}, "M-1", {}, {}},
                         "mmm dd, yyyy", [](InvoiceMerger::Step, const std::string&) {});
    // Saved after the merge, so a difference at the end can only come from the payments.
    const std::string month = folder.bytes("12-1998.bwl");
    const std::string year = folder.bytes("1998.bwl");
    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);

    // A-1003 is voided in the month's log itself, so the reason given is the general one and not
    // one that names another log.
    EXPECT_EQ(pay(model, "A-1003", QStringLiteral("15"), QStringLiteral("NET 30")), PaymentEntry::Outcome::Refused);
    EXPECT_EQ(messages.back(), QString::fromStdString(InvoicePayment::voidedText("A-1003")));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(',').toStdString();

    EXPECT_EQ(pay(model, "A-1001", QStringLiteral("5"), QStringLiteral("NET 30")), PaymentEntry::Outcome::Refused);
    EXPECT_EQ(messages.back(), "Invoice A-1001 is voided in 1998.bwl (merged there, or cancelled), so the payment "
                               "cannot reach its copy there. Nothing was written.");
    EXPECT_EQ(folder.bytes("12-1998.bwl"), month);
    EXPECT_EQ(folder.bytes("1998.bwl"), year);
}

TEST_F(ViewerWrites, AnItemEditReachesTheSameLineInTheYearsItemFile)
{
    write("main");
    fileIntoYear();
    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    ItemFile items = OpenItemFile("12-1998.bwi");
    TEditInvoiceForm form(items);
    form.LoadInvoiceItems("A-1001", ItemEditing::linesOf(model.snapshot(), "A-1001"));
    // The copies found for this invoice are passed along, which is how the form learns that the
    // year's item file has to be changed as well.
    form.SetFiled(model.logPath(), *model.load("A-1001"), FiledCopies::of(model.logPath(), model.load("A-1001")->record));
    form.comboSelectProduct->setCurrentIndex(1);
    form.editQuantity->setText(QStringLiteral("3"));
    form.CheckBox1->click();
    // This is the OK button; the new quantity is written when it is clicked.
    form.BitBtn1->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // Entry 1 of the product list is the line that read(3) returns: a line's place in its invoice
    // is not its place in the item file.
    EXPECT_EQ(OpenItemFile("12-1998.bwi").read(3)->Quantity, 3);
    EXPECT_EQ(folder.bytes("1998.bwi"), folder.bytes("12-1998.bwi"));
}

// Another user's merge voids the invoice while the edit dialog is open: OK writes nothing,
// says so, and the dialog closes so the viewer shows the invoice as it is now.
TEST_F(ViewerWrites, AnItemEditConfirmedAfterAnotherUsersMergeIsRefused)
{
    write("main");
    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    ItemFile items = OpenItemFile("12-1998.bwi");
    TEditInvoiceForm form(items);
    form.LoadInvoiceItems("A-1001", ItemEditing::linesOf(model.snapshot(), "A-1001"));
    // No copies are passed, since this invoice stands in a single log.
    form.SetFiled(model.logPath(), *model.load("A-1001"), {});
    // The merge runs in a child process, as another user's would. The model and the form here keep
    // what they loaded before it and know nothing of the change until OK is clicked.
    ASSERT_TRUE(test::succeedsInChild([] {}, [&] {
        InvoiceMerger::merge({folder.file("12-1998.bwl"), folder.file("12-1998.bwi"), {"A-1001", "A-1007"}, "M-1", {}, {}},
                             "mmm dd, yyyy", [](InvoiceMerger::Step, const std::string&) {});
    }));
    // Saved after the merge, so the last check shows that OK added nothing of its own.
    const std::string itemsMerged = folder.bytes("12-1998.bwi");
    form.editQuantity->setText(QStringLiteral("3"));
    form.CheckBox1->click();
    form.BitBtn1->click();
    // A result of its own, distinct from Accepted, tells the caller that the invoice changed and
    // has to be shown anew.
    EXPECT_EQ(form.result(), TEditInvoiceForm::Changed);
    EXPECT_EQ(messages, QStringList{TInvoiceStatusForm::changedMeanwhileText});
    EXPECT_EQ(folder.bytes("12-1998.bwi"), itemsMerged);
}

// The folder flush after the payment fails: the payment is made and said to be made, the
// viewer goes on as after any payment, and paying again is not needed.
TEST_F(ViewerWrites, APaymentWhoseFolderFlushFailedIsReportedAsRecorded)
{
    write("main");
    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    // The first flush puts the journal on disk; the second follows its removal.
    FolderFlushSeam::failAt(2, EIO);
    const PaymentEntry::Outcome outcome = pay(model, "A-1001", QStringLiteral("130"), QStringLiteral("PAID"));
    // The seam is shared by the process, so the failure is switched off before anything else
    // flushes a folder.
    FolderFlushSeam::failAt(0, 0);
    EXPECT_EQ(outcome, PaymentEntry::Outcome::Recorded);
    // Two boxes in a fixed order: first the warning about the flush, then the usual notice that
    // the payment was applied.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral(
        "The payment was recorded, but the folder could not be flushed to disk: Cannot flush the folder ")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Input/output error"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("$130.00 Payment - A-1001 applied."))) << messages[1].toStdString();
    EXPECT_EQ(invoiceIn("12-1998.bwl", "A-1001").Credit, 140);
    EXPECT_EQ(invoiceIn("12-1998.bwl", "A-1001").Terms, "PAID");
}

// A log, an item file of a copy, or the year's copy this user may only read: the payment is
// refused before its dialog opens, naming the file, and nothing is written.
TEST_F(ViewerWrites, AFileThePaymentWouldRewriteButMayNotIsRefusedBeforeTheDialog)
{
    for (const char* readOnly : {"12-1998.bwl", "1998.bwl", "1998.bwi"}) {
        // Each round needs fresh files: copy_file in fileIntoYear throws if 1998.bwi already
        // exists, and the round before left one file read-only.
        rewrite("main");
        fileIntoYear();
        // A folder another user may write, where only one file is read-only.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        std::vector<std::string> before;
        for (const char* name : {"12-1998.bwl", "12-1998.bwi", "1998.bwl", "1998.bwi"}) {
            // Compared as strings, since comparing the two pointers would not compare the names.
            // The chosen file gets 0444, the others 0666.
            ASSERT_EQ(::chmod(folder.file(name).c_str(), name == std::string(readOnly) ? 0444 : 0666), 0);
            // The names are visited in the same order as in the check at the end of the round,
            // which walks this vector by index.
            before.push_back(folder.bytes(name));
        }
        TViewerForm form;
        open(form, QStringLiteral("12-1998.bwl"));
        form.btnAllInvoices->click();
        messages.clear();
        dialogs.clear();
        {
            const test::AnotherAccount other;
            // If the file is still writable, no other account could be taken and the refusal
            // cannot be tested. The skip returns from the test, so the remaining rounds are left
            // out too.
            if (test::writableToThisAccount(folder.file(readOnly)))
                GTEST_SKIP() << "no other account to take";
            form.EditInvoiceStatus1Click();
        }
        EXPECT_TRUE(dialogs.isEmpty()) << readOnly;
        ASSERT_EQ(messages.size(), 1) << readOnly << messages.join('|').toStdString();
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Nothing was written: you may not write ")))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromStdString(folder.file(readOnly).string()) + " (Permission denied)"))
            << messages[0].toStdString();
        std::size_t index = 0;
        for (const char* name : {"12-1998.bwl", "12-1998.bwi", "1998.bwl", "1998.bwi"})
            EXPECT_EQ(folder.bytes(name), before[index++]) << name;
    }
}

// The box that says the payment was applied comes once it is in the log; a write that
// fails says only that it failed.
TEST_F(ViewerWrites, APaymentIsSaidToBeAppliedOnlyOnceItIsRecorded)
{
    write("main");
    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    std::vector<double> creditWhenSaid;
    // Replaces the responder of SetUp. At the moment the box says the payment was applied, the
    // credit is read from disk, which shows whether the write had already happened.
    MessageBoxPort::setResponderForTesting([&](const MessageBoxPort::Message& message) {
        messages << message.text;
        if (message.text.contains(QStringLiteral(" applied.")))
            creditWhenSaid.push_back(invoiceIn("12-1998.bwl", "A-1001").Credit);
        return QMessageBox::No;
    });
    // Unlike pay, this clicks the dialog's own OK button. The function passed in then runs after
    // OK but before the payment is written.
    const auto payThroughTheDialog = [&](const std::function<void()>& afterOk) {
        return PaymentEntry::apply(nullptr, model, *model.load("A-1001"), "mmm dd, yyyy",
                                   [&](TInvoiceStatusForm& dialog) {
                                       dialog.editToApply->setText(QStringLiteral("7"));
                                       emit dialog.editToApply->textEdited(QStringLiteral("7"));
                                       dialog.BitBtn1->click();
                                       afterOk();
                                       return dialog.result();
                                   })
            .outcome;
    };

    EXPECT_EQ(payThroughTheDialog([] {}), PaymentEntry::Outcome::Recorded);
    // One entry means one such box, and 17 is the earlier credit of 10 plus the 7 just paid.
    EXPECT_EQ(creditWhenSaid, std::vector<double>{17});

    // Another user makes the log read-only while the dialog is open.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    // Both files start out writable for other accounts, so the log's later change to 0444 is what
    // stops the write.
    for (const char* name : {"12-1998.bwl", "12-1998.bwi"})
        ASSERT_EQ(::chmod(folder.file(name).c_str(), 0666), 0);
    messages.clear();
    const std::string log = folder.bytes("12-1998.bwl");
    // An optional, so the account can be taken inside the function below and given back after
    // apply has returned.
    std::optional<test::AnotherAccount> other;
    bool writable = true;
    const PaymentEntry::Outcome outcome = payThroughTheDialog([&] {
        // The mode is changed before the account is switched, because only a file's owner may
        // change it.
        ASSERT_EQ(::chmod(folder.file("12-1998.bwl").c_str(), 0444), 0);
        other.emplace();
        writable = test::writableToThisAccount(folder.file("12-1998.bwl"));
    });
    // Back to the test's own account before the files are read and before a possible skip.
    other.reset();
    if (writable)
        GTEST_SKIP() << "no other account to take";
    // Failed and not Refused: the checks before the dialog had passed, and the error came with the
    // write itself.
    EXPECT_EQ(outcome, PaymentEntry::Outcome::Failed);
    // A single box, so the failure is not followed by one that says the payment was applied.
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Cannot open "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("12-1998.bwl: Permission denied"))) << messages[0].toStdString();
    EXPECT_EQ(folder.bytes("12-1998.bwl"), log);
}

} // namespace
} // namespace bexa
