/*
 * Four invoices with amounts that cannot be computed are added to a fixture log, and the mailer
 * form is driven over them by calling its click handlers directly. SetUp writes the records, loads
 * them into the form and installs a responder that answers message boxes and keeps their texts.
 * The tests then compare those texts with what the form shows, what the report says and what the
 * item file holds. They cover viewing one invoice, mailing the whole log and adding a charge to a
 * computable invoice.
 */
#include "logs/tests/FixtureLogs.h"
#include "mailer/TBexaMailerMainForm.h"
#include "mailer/TChargesForm.h"
#include "mailer/tests/RecordDecoder.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/DataFile.h"
#include "tests/Patience.h"
#include "widgets/TTransparentButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>

namespace bexa {
namespace {

// Invoices whose amounts cannot be computed, filed after the fixture log's own: the
// window says which it could not show or send and goes on; it never ends.
class UncomputableInvoiceTest : public FixtureLogs {
protected:
    struct Bad {
        const char* number;
        double shipping;
        long double quantity;
        long double unitCost;
    };
    // One amount is bad in each row and the rest are ordinary, so a failure points at that amount.
    // For B-4 the product is 100 x 30,000,000 = 3,000,000,000, or 300,000,000,000 cents, while 32
    // bits end at 4,294,967,295.
    const std::vector<Bad> bad{
        {"B-1", 1e12, 1, 10},                // shipping of a thousand billion
        {"B-2", 0, 1, 1e30L},                // a unit cost no cents can count
        {"B-3", std::nan(""), 1, 10},        // a damaged shipping amount
        {"B-4", 0, 100, 30'000'000},         // cents beyond 32 bits
    };

    void SetUp() override
    {
        // The fixture's own invoices must be in the file first, since the loop below appends to
        // it.
        write("main");
        LogFile log = OpenLogFile(folder.file("12-1998.bwl"));
        ItemFile items = OpenItemFile(folder.file("12-1998.bwi"));
        // Each invoice needs a record in both files; the shared InvoiceNumber ties the item to its
        // invoice.
        for (const Bad& b : bad) {
            InvoiceRecord record;
            record.InvoiceNumber = b.number;
            record.InvoiceDate = DateTime::encodeDate(1998, 12, 21) + 0.5;
            record.InvoiceType = "INVOICE";
            record.Terms = "NET 30";
            record.ShippingCost = b.shipping;
            record.BillTo.Name = "Eve Ray";
            record.BillTo.Lines[1] = "eve@example.com";
            log.append(record);
            InvoiceItemRecord line;
            line.InvoiceNumber = b.number;
            line.ProductID = "X-1";
            line.Quantity = b.quantity;
            line.UnitCost = b.unitCost;
            items.append(line);
        }
        // Yes is given wherever it is offered, so questions never stop a test; other boxes get Ok.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages.push_back(message.text);
            return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QString::fromStdString(folder.file("12-1998.bwl").string()));
        form.GetAllInvoices();
        // Loading may already have shown boxes; the tests count only what comes after this.
        messages.clear();
    }
    // The responder captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    void choose(const QString& number)
    {
        const int entry = form.SelectInvoiceTab->cboxLoadedInvoice->findText(number);
        // A failed ASSERT returns from choose only; the calling test goes on with the invoice
        // chosen before.
        ASSERT_GE(entry, 0) << number.toStdString();
        form.SelectInvoiceTab->cboxLoadedInvoice->setCurrentIndex(entry);
        form.cboxLoadedInvoiceChange(true);
    }

    std::vector<QString> messages;
    TBexaMailerMainForm form;
};

TEST_F(UncomputableInvoiceTest, ViewingSaysWhyAndLeavesNothingToSend)
{
    // A-1001 is viewed first in each round so that there is a sendable body to lose. Without it,
    // the empty memo and disabled button checked below could pass merely because nothing had been
    // shown.
    for (const Bad& b : bad) {
        const QString number = QString::fromLatin1(b.number);
        choose(QStringLiteral("A-1001"));
        form.btnViewClick();
        ASSERT_TRUE(form.bodyIsSendable());
        messages.clear();
        choose(number);
        form.btnViewClick();
        // Must stop the test on failure, because messages[0] is read next.
        ASSERT_EQ(messages.size(), 1u) << b.number;
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Could not show invoice ") + number + QStringLiteral(": ")))
            << messages[0].toStdString();
        EXPECT_FALSE(form.bodyIsSendable()) << b.number;
        EXPECT_TRUE(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().isEmpty()) << b.number;
        EXPECT_FALSE(form.ToolBar->tbtnEmailInvoice->isEnabled()) << b.number;
    }
}

TEST_F(UncomputableInvoiceTest, ABatchReportsEachAndGoesOn)
{
    // No server listens: the computable invoices are tried and fail quickly.
    form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("None"));
    // Port 9 on the local machine keeps the attempts off the network.
    form.MailServerTab->editPort->setText(QString::number(9));
    form.MailServerTab->editSMTPServer->setText(QStringLiteral("127.0.0.1"));
    form.AddressEmailTab->editFromEmailAddress->setText(QStringLiteral("seller@example.com"));
    form.menuAllInvoicesClick();
    // qWaitFor runs the event loop while it polls, and gives false if sending has not ended within
    // patienceMs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, test::patienceMs));
    // The report joins the Sent Invoice Log page; no invoice stays on show.
    EXPECT_EQ(form.PageControl1->currentWidget(), form.SentInvoiceLogInvoiceTab);
    EXPECT_TRUE(form.ViewInvoiceTab->memoInvoiceBody->toPlainText().isEmpty());
    const QStringList report = form.SentInvoiceLogInvoiceTab->Memo2->toPlainText().split(QLatin1Char('\n'));
    // filter matches part of a line, while contains below needs the whole line, its leading space
    // included.
    EXPECT_TRUE(report.filter(QStringLiteral("Batch Invoice Mailing: ")).size() == 1);
    // Asked once for the batch, not for each invoice.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), TBexaMailerMainForm::connectedQuestion), 1);
    for (const Bad& b : bad) {
        const QString number = QString::fromLatin1(b.number);
        // The number is followed by a colon in the pattern, so only the box for this very invoice
        // is counted. Each failure must appear once as a box and also as a line of the report.
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&](const QString& text) {
                                    return text.startsWith(QStringLiteral("Could not send Invoice ") + number
                                                           + QStringLiteral(": "));
                                }),
                  1)
            << b.number;
        EXPECT_TRUE(report.contains(QStringLiteral(" Could not send Invoice: ") + number)) << b.number;
    }
    // The fixture's invoices after them were tried too.
    EXPECT_TRUE(report.contains(QStringLiteral(" Could not send Invoice: A-1008")));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), QStringLiteral("Finished Batch Email Process."));
}

TEST_F(UncomputableInvoiceTest, AChargeAfterWhichTheInvoiceCannotBeComputedIsRefused)
{
    struct Case {
        QString amount;
        bool added;
        // Refused as it is typed, before the dialog can be confirmed.
        bool refusedAsTyped = false;
    };
    // 21474836 is 2,147,483,600 cents, 47 below the largest signed 32-bit value: it passes as
    // typed and is refused only when the invoice is computed with it. The accepted charge comes
    // last, so the refused ones meet an unchanged invoice.
    const std::vector<Case> cases{{QStringLiteral("99999999999"), false, true},
                                  {QStringLiteral("21474836"), false},
                                  {QStringLiteral("12.50"), true}};
    for (const Case& c : cases) {
        choose(QStringLiteral("A-1001"));
        form.btnViewClick();
        messages.clear();
        // Taken anew in each round, before the dialog runs, so that any write to the item file
        // shows up as a difference.
        const std::string items = folder.bytes("12-1998.bwi");
        // Takes the place of showing the dialog: it fills the fields, presses the button and
        // returns the result that the press left.
        form.SelectInvoiceTab->setChargesDialogRunner([&](TChargesForm& charges) {
            charges.Edit2->clear();
            // Typed key by key, unlike the other fields, so that a check made during typing gets
            // its chance to refuse.
            QTest::keyClicks(charges.Edit2, c.amount);
            charges.ComboBox1->setEditText(QStringLiteral("Other"));
            charges.Edit1->setText(QStringLiteral("Charge"));
            charges.BitBtn1->click();
            return charges.result();
        });
        form.menuLateChargeClick();
        ASSERT_FALSE(messages.empty()) << c.amount.toStdString();
        // Tested before added, because both kinds of refusal have added false and differ only in
        // their message.
        if (c.refusedAsTyped) {
            EXPECT_EQ(folder.bytes("12-1998.bwi"), items) << c.amount.toStdString();
            EXPECT_EQ(messages[0], QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size()));
        } else if (c.added) {
            EXPECT_NE(folder.bytes("12-1998.bwi"), items);
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The following charge will be added:")));
        } else {
            EXPECT_EQ(folder.bytes("12-1998.bwi"), items) << c.amount.toStdString();
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The charge is not added: invoice A-1001 could not be "
                                                              "computed with it")))
                << messages[0].toStdString();
        }
        // The invoice is still shown and can be sent.
        form.btnViewClick();
        // Viewed again first, so this also proves that A-1001 can still be computed after a
        // refused or an accepted charge.
        EXPECT_TRUE(form.bodyIsSendable()) << c.amount.toStdString();
    }
}

} // namespace
} // namespace bexa
