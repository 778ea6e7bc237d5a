/*
 * Runs the viewer over a log with four invoices that cannot be totalled, and checks choosing,
 * viewing, payment, the digest and the charts. SetUp saves the bytes of the files, starts a timer
 * that closes modal dialogs, and loads the full list; each test then triggers an action. The
 * recorder holds the messages, previews counts the invoice windows and otherDialogs names the
 * rest, so a test can tell a refusal from a window that opened. TearDown compares the files with
 * the saved bytes after each test.
 */
#include "viewer/TViewerForm.h"

#include "invoice/TInvoiceForm.h"
#include "logs/tests/FixtureLogs.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "viewer/SalesCharts.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QPieSeries>
#include <QPushButton>
#include <QTimer>

#include <map>

namespace bexa {
namespace {

// A log holding invoices whose amounts no 32-bit count of cents can total (shipping of
// 1e12, a unit cost of 1e30, a NaN shipping amount, a $30,000,000 sale): the viewer names
// each it cannot show, goes on with the others, writes nothing and stays usable.
class UncomputableInvoicesTest : public FixtureLogs {
protected:
    // A signed 32-bit count of cents ends at 2,147,483,647, or $21,474,836.47; a sale of
    // $30,000,000 would need 3,000,000,000.
    const QStringList bad{"B-1", "B-2", "B-3", "B-4"};

    void SetUp() override
    {
        write("uncomputable");
        for (const char* name : {"12-1998.bwl", "12-1998.bwi", "overflow.bwo"})
            before[name] = folder.bytes(name);
        // A window that opens is counted and closed, so a test never waits on it.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (qobject_cast<TInvoiceForm*>(dialog))
                    ++previews;
                else
                    otherDialogs << dialog->windowTitle();
                dialog->reject();
            }
        });
        // Has to run before an action opens a dialog: the timer fires in the dialog's own event
        // loop, and its reject() is what lets the action return.
        watchdog.start(20);
        form.OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
        form.OvcComboBoxReady();
        form.GetAllInvoices();
        // Messages raised while opening and listing are dropped, so the tests count from zero.
        recorder.messages.clear();
    }
    void TearDown() override
    {
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(folder.bytes(name), bytes) << name << " was written";
        // A refused invoice must not leave the main window disabled.
        EXPECT_TRUE(form.isEnabled());
    }

    void choose(const QString& number)
    {
        const int entry = form.ComboBox1->findText(number);
        // findText gives -1 for a missing number. The assertion leaves just this helper, before
        // the index is set; the calling test goes on.
        ASSERT_GE(entry, 0) << number.toStdString();
        form.ComboBox1->setCurrentIndex(entry);
        form.ComboBox1Change(true);
    }
    QStringList listed() const
    {
        QStringList numbers;
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            numbers << form.ComboBox1->itemText(i);
        return numbers;
    }
    // The one message shown names each bad invoice as "Could not show invoice N: ...".
    void expectEachNamed() const
    {
        // All the bad invoices are expected in the first message together, not in one message
        // each.
        ASSERT_FALSE(recorder.messages.empty());
        const QString& text = recorder.messages.front().text;
        for (const QString& number : bad)
            EXPECT_TRUE(text.contains(QStringLiteral("Could not show invoice ") + number + QStringLiteral(": ")))
                << text.toStdString();
        EXPECT_EQ(recorder.messages.front().icon, QMessageBox::Critical);
    }

    // Members are destroyed in reverse order, so the form declared last goes first, while the
    // recorder and the timer still exist.
    testsupport::MessageRecorder recorder;
    std::map<std::string, std::string> before;
    QTimer watchdog;
    int previews = 0;
    QStringList otherDialogs;
    TViewerForm form;
};

TEST_F(UncomputableInvoicesTest, TheyAreListedFoundAndChosenLikeAnyOther)
{
    for (const QString& number : bad)
        EXPECT_TRUE(listed().contains(number)) << number.toStdString();
    for (const QString& number : bad) {
        choose(number);
        ASSERT_TRUE(form.CurrentInvoice().has_value());
        EXPECT_EQ(form.CurrentInvoice()->record.InvoiceNumber, number.toStdString());
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(UncomputableInvoicesTest, ViewingOneSaysWhichAndWhyAndViewingAnotherStillWorks)
{
    for (const QString& number : bad) {
        recorder.messages.clear();
        choose(number);
        form.ViewInvoice1->trigger();
        ASSERT_EQ(recorder.messages.size(), 1u) << number.toStdString();
        EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Could not show invoice ") + number + QStringLiteral(": ")))
            << recorder.messages[0].text.toStdString();
    }
    // The four refusals opened no invoice window. The one for A-1008 below is opened and closed by
    // the timer within trigger(), so the count is final when it returns.
    EXPECT_EQ(previews, 0);
    choose(QStringLiteral("A-1008"));
    form.ViewInvoice1->trigger();
    EXPECT_EQ(previews, 1);
}

TEST_F(UncomputableInvoicesTest, NoPaymentIsTakenForOne)
{
    choose(QStringLiteral("B-4"));
    form.EditInvoiceStatus1->trigger();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("Could not show invoice B-4: ")));
    // The refusal has to come before a payment window opens; one that did would have left its
    // title here.
    EXPECT_TRUE(otherDialogs.isEmpty()) << otherDialogs.join('|').toStdString();
}

TEST_F(UncomputableInvoicesTest, TheDigestNamesThemAndShowsTheOthers)
{
    form.btnDigest->click();
    expectEachNamed();
    EXPECT_TRUE(recorder.messages.front().text.endsWith(QStringLiteral("The digest and the sales charts leave them out.")));
    // The remaining invoices share one preview window, even though the message came first.
    EXPECT_EQ(previews, 1);
}

TEST_F(UncomputableInvoicesTest, TheSalesChartsNameThemAndChartTheOthers)
{
    form.btnGraphics->click();
    expectEachNamed();
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("Chart Statistics generated."));
    const QBarSet* days = form.Charts().Series2()->barSets().front();
    QList<qreal> values;
    for (int i = 0; i < days->count(); ++i)
        values << days->at(i);
    // The bars add up to the total in the chart title: 157.5 + 50 + 13.5 + 40 = 261. An invoice
    // that cannot be totalled adds nothing to either.
    EXPECT_EQ(values, (QList<qreal>{157.5, 50, 13.5, 40}));
    EXPECT_EQ(form.Charts().PieSeries1()->count(), 5);
    EXPECT_TRUE(form.Charts().Chart1->chart()->title().startsWith(QStringLiteral("Invoice Totals $261.00 ")));
}

} // namespace
} // namespace bexa
