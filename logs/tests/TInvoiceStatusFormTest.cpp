/*
 * Drives the payment dialog as a user would, typing amounts and choosing statuses, and checks the
 * balance, status, payment date and OK button it shows in return. A fixture builds each form from
 * an invoice total and a stored credit, and replaces the message box with a responder that records
 * every text and returns a preset answer. Closing with OK and announcing the payment are separate
 * steps, so the tests click OK first and then call AskShowUpdatedInvoice. Amounts are compared as
 * printed text, down to the cent and up to the largest 32-bit count of cents.
 */
#include "logs/payment/TInvoiceStatusForm.h"

#include "logs/tests/FixtureLogs.h"
#include "platform/core/Clock.h"
#include "platform/gui/MessageBoxPort.h"
#include "tests/MoneyTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace bexa {
namespace {

class TInvoiceStatusFormTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        // Written before a test builds its form. The tests look up PAID and UNPAID in the combo
        // box by their text, so both must stay among these entries.
        folder.write("dueItems.txt", "DUE ON RECEIPT\r\nNET 30\r\nPAID\r\nUNPAID\r\nVOID\r\n");
        // No real message box opens, so a test cannot hang on one. The answer is read when a
        // message arrives, which lets a test change it between forms.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages << message.text;
            return answer;
        });
    }
    // The responder holds a pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    // An invoice of total with a credit stored as the record keeps it.
    std::unique_ptr<TInvoiceStatusForm> dialog(long double total, double storedCredit, const char* status = "NET 30")
    {
        // A negative storedCredit is a percentage of the total and a positive one an amount. The
        // credit is dated lastPayment even when it is 0.
        InvoiceRecord record;
        record.Credit = storedCredit;
        record.CreditDate = lastPayment;
        record.Terms = status;
        auto form = std::make_unique<TInvoiceStatusForm>();
        form->Fill(InvoicePayment::historyOf(record, Money(total)), QStringLiteral("Payment - 1001"),
                   QStringLiteral("Ann Lee"), QStringLiteral("Invoice Date: Dec 01, 1998"), "mmm dd, yyyy");
        return form;
    }
    // Keys arrive one at a time, so the form reacts to every partial text: "80" is first seen as
    // "8". The checks after a call therefore also show that partial amounts leave nothing behind.
    static void type(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Day 0 is December 30, 1899, so 36134 gives December 5, 1998. The cast drops the time of day,
    // which lets a value such as now be compared with the date picker.
    static QDate day(DateTimeValue value) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(value)); }

    const DateTimeValue lastPayment = DateTime::encodeDate(1998, 12, 5);
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

// Each form starts with 100.00 less 20.00 applied, so 80.00 is open. Typing 50 leaves 30.00 and
// keeps the terms, while 79.999 rounds to 80.00 and turns the status to PAID. In "12,50" the
// prefix "12" is a valid amount, but the comma makes the text invalid and the balance must return
// to 80.00.
TEST_F(TInvoiceStatusFormTest, TypedAmounts)
{
    struct Case {
        const char* typed;
        const char* stillDue;
        const char* status;
        bool okEnabled;
    };
    const Case cases[] = {
        {"80", "0.00 (after this credit)", "PAID", true},
        {"50", "30.00 (after this credit)", "NET 30", true},
        {"79.999", "0.00 (after this credit)", "PAID", true},  // in whole cents it pays
        {"79.99", "0.01 (after this credit)", "NET 30", true},
        {"12,50", "80.00 (after this credit)", "NET 30", false}, // not a number here
    };
    for (const Case& c : cases) {
        messages.clear();
        const auto form = dialog(100, 20);
        EXPECT_EQ(form->editOriginal->text(), "100.00");
        EXPECT_EQ(form->editApplied->text(), "20.00");
        EXPECT_EQ(form->editStillDue->text(), "80.00");
        EXPECT_EQ(form->editLastPayment->text(), "Dec 05, 1998");
        EXPECT_FALSE(form->BitBtn1->isEnabled());
        EXPECT_FALSE(form->DateTimePicker1->isEnabled());
        type(form->editToApply, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->editStillDue->text(), c.stillDue) << c.typed;
        EXPECT_EQ(form->GetStatusText(), c.status) << c.typed;
        EXPECT_EQ(form->BitBtn1->isEnabled(), c.okEnabled) << c.typed;
        EXPECT_TRUE(form->DateTimePicker1->isEnabled());
        // Until an amount is typed the picker is disabled; the first typing enables it and sets it
        // to today, even when the text is no number.
        EXPECT_EQ(form->DateTimePicker1->date(), day(now));
    }
    // The list is cleared at the start of each round, so this sees just the messages of the last
    // case. The "12,50" row must stay last.
    EXPECT_TRUE(messages.contains(QStringLiteral("Not a valid number.")));
}

// The limit holds for the typed amount together with what is already applied. 21474820 would fit
// alone, but with the 20.00 it makes 21,474,840.00 and is refused. A refused amount counts as
// zero, so the balance stays 80.00 and OK stays disabled.
TEST_F(TInvoiceStatusFormTest, AnAmountSumsCannotHoldIsRefusedAsItIsTyped)
{
    const QString tooLarge = QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size());
    // 21,474,836.47 is the largest count of cents; 20.00 is applied already.
    for (const char* typed : {"21474837", "21474820", "99999999999", "1e30", "1e40"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        const auto form = dialog(100, 20);
        type(form->editToApply, QString::fromLatin1(typed));
        // Each keystroke can bring its own message, so the one for the complete text is the last.
        EXPECT_EQ(messages.last(), tooLarge);
        EXPECT_FALSE(form->BitBtn1->isEnabled());
        EXPECT_EQ(form->editStillDue->text(), "80.00 (after this credit)");
        EXPECT_EQ(form->GetAmountToApply(), Money());
    }
    messages.clear();
    // With nothing applied before, the limit itself is still accepted.
    const auto form = dialog(21474836.47L, 0);
    type(form->editToApply, QStringLiteral("21474836.47"));
    EXPECT_TRUE(form->BitBtn1->isEnabled()) << messages.join(u'|').toStdString();
    EXPECT_EQ(form->editStillDue->text(), "0.00 (after this credit)");
}

TEST_F(TInvoiceStatusFormTest, APercentageCreditShowsAsItsAmount)
{
    // The stored -10 means 10 percent: 200 * 0.10 = 20.00 applied, 180.00 open.
    const auto form = dialog(200, -10);
    EXPECT_EQ(form->editApplied->text(), "20.00");
    EXPECT_EQ(form->editStillDue->text(), "180.00");
}

TEST_F(TInvoiceStatusFormTest, ChosenStatuses)
{
    auto form = dialog(100, 20);
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(QStringLiteral("PAID")));
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test has to emit
    // it.
    emit form->ComboBox1->activated(form->ComboBox1->currentIndex());
    EXPECT_EQ(form->editToApply->text(), "80.00");
    EXPECT_EQ(form->editStillDue->text(), "0.00");
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_TRUE(form->DateTimePicker1->isEnabled());
    EXPECT_EQ(form->DateTimePicker1->date(), day(now));

    form = dialog(100, 20);
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(QStringLiteral("UNPAID")));
    emit form->ComboBox1->activated(form->ComboBox1->currentIndex());
    // UNPAID applies nothing and keeps the earlier 20.00, yet OK is enabled because the status
    // alone has changed. With no payment to date, the picker stays disabled.
    EXPECT_EQ(form->editToApply->text(), "0.00");
    EXPECT_EQ(form->editStillDue->text(), "80.00");
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_FALSE(form->DateTimePicker1->isEnabled());
}

// Typing the full 80.00 would otherwise end in PAID. On a void invoice neither the balance nor the
// status moves, and the balance has no "(after this credit)" note.
TEST_F(TInvoiceStatusFormTest, AVoidedInvoiceIgnoresTypedAmounts)
{
    const auto form = dialog(100, 20, "VOID");
    type(form->editToApply, QStringLiteral("80"));
    EXPECT_EQ(form->editStillDue->text(), "80.00");
    EXPECT_EQ(form->GetStatusText(), "VOID");
}

TEST_F(TInvoiceStatusFormTest, APickedPaymentDateStaysWhenTheAmountIsCorrected)
{
    const auto form = dialog(100, 20);
    type(form->editToApply, QStringLiteral("50"));
    form->DateTimePicker1->setDate(QDate(1998, 12, 28));
    type(form->editToApply, QStringLiteral("80"));
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(1998, 12, 28));
    // The payment date is the picked day plus 0.5, which is noon.
    EXPECT_EQ(form->GetPaymentDate(), DateTime::encodeDate(1998, 12, 28) + 0.5);
}

TEST_F(TInvoiceStatusFormTest, OkClosesAndOnlyTheCallerSaysThePaymentWasApplied)
{
    for (const auto reply : {QMessageBox::Yes, QMessageBox::No}) {
        answer = reply;
        messages.clear();
        const auto form = dialog(100, 20);
        type(form->editToApply, QStringLiteral("25"));
        form->BitBtn1->click();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // Nothing is recorded yet when the dialog closes.
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(form->AskShowUpdatedInvoice(nullptr), reply == QMessageBox::Yes);
        EXPECT_EQ(messages.back(), "$25.00 Payment - 1001 applied.\n\nClick Yes to show updated invoice.");
    }
}

// A negative amount is cut to what was applied: with 20.00 applied, -150 becomes -20.00 and the
// balance is 100 - 20 + 20 = 100.00. A paid status, also one worded "Paid in full", turns to
// UNPAID once something is due again, while other terms such as NET 30 stay. The confirmation
// prints the cut amount in parentheses, not the typed one.
TEST_F(TInvoiceStatusFormTest, ANegativeAmountTakesBackAtMostWhatWasAppliedAndEndsPaid)
{
    struct Case {
        double credit;
        const char* status;
        const char* typed;
        const char* stillDue;
        const char* statusAfter;
        const char* confirmed;
    };
    const Case cases[] = {
        {100, "PAID", "-150", "100.00 (after this credit)", "UNPAID", "($100.00) Payment - 1001 applied."},
        {100, "PAID", "-40", "40.00 (after this credit)", "UNPAID", "($40.00) Payment - 1001 applied."},
        {100, "Paid in full", "-0.5", "0.50 (after this credit)", "UNPAID", "($0.50) Payment - 1001 applied."},
        {20, "NET 30", "-150", "100.00 (after this credit)", "NET 30", "($20.00) Payment - 1001 applied."},
    };
    for (const Case& c : cases) {
        messages.clear();
        const auto form = dialog(100, c.credit, c.status);
        type(form->editToApply, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->editStillDue->text(), c.stillDue) << c.typed;
        EXPECT_EQ(form->GetStatusText(), c.statusAfter) << c.typed;
        form->BitBtn1->click();
        form->AskShowUpdatedInvoice(nullptr);
        EXPECT_TRUE(messages.back().startsWith(QLatin1String(c.confirmed))) << messages.back().toStdString();
    }
}

TEST_F(TInvoiceStatusFormTest, LookingAtTheStatusListKeepsTheStatus)
{
    // "Net 30" differs in case from the list's "NET 30", so silently taking over the list entry
    // would show up in the status text.
    const auto form = dialog(100, 20, "Net 30");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->ComboBox1->setFocus();
    form->ComboBox1->showPopup();
    QWidget* popup = form->ComboBox1->view();
    QTRY_VERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    EXPECT_EQ(form->GetStatusText(), "Net 30");
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    // Choosing an entry still takes it.
    form->ComboBox1->showPopup();
    QTRY_VERIFY(popup->isVisible());
    // Highlighting the row and pressing Return goes through the popup itself, unlike
    // ChosenStatuses, which emits the signal by hand.
    form->ComboBox1->view()->setCurrentIndex(
        form->ComboBox1->model()->index(form->ComboBox1->findText(QStringLiteral("PAID")), 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    EXPECT_EQ(form->GetStatusText(), "PAID");
    EXPECT_TRUE(form->BitBtn1->isEnabled());
}

TEST_F(TInvoiceStatusFormTest, ANeverPaidInvoiceShowsNoLastPayment)
{
    // Without a credit, neither a zero date nor today's date counts as a payment. The record is
    // built here because dialog() would date it lastPayment.
    for (const DateTimeValue filed : {DateTimeValue(0), now}) {
        InvoiceRecord record;
        record.CreditDate = filed;
        record.Terms = "NET 30";
        TInvoiceStatusForm form;
        form.Fill(InvoicePayment::historyOf(record, Money(100)), QStringLiteral("Payment - 1001"),
                  QStringLiteral("Ann Lee"), QStringLiteral("Invoice Date: Dec 01, 1998"), "mmm dd, yyyy");
        EXPECT_EQ(form.editLastPayment->text(), QString());
        EXPECT_EQ(form.DateTimePicker1->date(), day(now));
    }
}

TEST_F(TInvoiceStatusFormTest, TheStillDueBoxShowsTheWholeText)
{
    struct Case {
        long double total;
        double credit;
        const char* typed;
        const char* stillDue;
    };
    // The second pays far more than the invoice: a text longer than any the total gives.
    for (const Case& c : {Case{1234572.9L, 0, "0", "1234572.90 (after this credit)"},
                          Case{140, 10, "12345678.91", "-12345548.91 (after this credit)"}}) {
        const auto form = dialog(c.total, c.credit);
        form->show();
        type(form->editToApply, QString::fromLatin1(c.typed));
        // Pending layout events must run before the width of the box is measured.
        QApplication::processEvents();
        const QString text = form->editStillDue->text();
        EXPECT_EQ(text, c.stillDue);
        EXPECT_GE(form->editStillDue->contentsRect().width(),
                  form->editStillDue->fontMetrics().horizontalAdvance(text) + 8)
            << c.typed;
    }
}

// The amounts show every digit and their cents, so paying the amount shown pays in full.
TEST_F(TInvoiceStatusFormTest, LargeAmountsShowTheirCentsAndPayInFull)
{
    for (const std::int64_t cents : MoneyTable::cents(21'474'836'47LL, 20, 60)) {
        messages.clear();
        const auto form = dialog(static_cast<long double>(cents) / 100, 0);
        const QString shown = QString::fromStdString(MoneyTable::expectedText(cents, false));
        ASSERT_EQ(form->editOriginal->text(), shown) << cents;
        ASSERT_EQ(form->editStillDue->text(), shown) << cents;
        // The shown text is typed back in, so a digit or cent lost in display would leave a
        // balance and the status would not become PAID.
        type(form->editToApply, form->editOriginal->text());
        ASSERT_EQ(form->editStillDue->text(), "0.00 (after this credit)") << cents;
        ASSERT_EQ(form->GetStatusText(), "PAID") << cents;
        form->BitBtn1->click();
        form->AskShowUpdatedInvoice(nullptr);
        // A single message means that no prefix of the amount was refused while it was typed.
        ASSERT_EQ(messages.size(), 1);
        ASSERT_TRUE(messages.front().startsWith(QString::fromStdString("$" + MoneyTable::expectedText(cents) + " ")))
            << messages.front().toStdString();
    }
}

TEST_F(TInvoiceStatusFormTest, ThePaymentDateFollowsTheDateFormat)
{
    // Before any typing the picker shows the last payment's date, in the format handed to Fill.
    const auto form = dialog(100, 20);
    EXPECT_EQ(form->DateTimePicker1->text(), "Dec 05, 1998");
}

} // namespace
} // namespace bexa
