/*
 * Drives the mailer's dialogs and main window through their widgets and menu actions, and checks
 * the texts, states and settings file that result. A responder set in SetUp answers message boxes
 * and keeps their texts in a list shared with the test, so a test clears the list before a step
 * whose messages it compares exactly. Modal windows block the call that opens them; there a timer
 * queued beforehand answers from inside the event loop. Tests about due dates rely on the
 * fixture's clock or set their own before building the window.
 */
#include "logs/tests/FixtureLogs.h"
#include "mailer/TBexaMailerMainForm.h"
#include "mailer/TBexaMailOptionsForm.h"
#include "mailer/TChargesForm.h"
#include "mailer/TShowInvoiceForm.h"
#include "platform/core/Clock.h"
#include "platform/core/IniFile.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/DataFile.h"
#include "records/SettingsCatalogue.h"
#include "tests/FileSizeLimit.h"
#include "tests/Patience.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QInputDialog>
#include <QTimer>
#include <QWhatsThis>
#include <QAction>

#include <algorithm>

namespace bexa {
namespace {

class MailerDialogsTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        // Boxes raised through the port get OK at once, so a test without a user does not hang on
        // them. The lambda captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages.push_back(message.text);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    // Splits the settings file into lines without their CR or LF. A last line with no line break
    // is kept, and a break at the end of the file adds no empty line: "a\r\nb\r\n" and "a\r\nb"
    // both give a and b.
    std::vector<std::string> fileLines() const
    {
        std::vector<std::string> lines;
        std::string all = folder.bytes("bexawiz.ini");
        for (std::size_t start = 0; start < all.size();) {
            const std::size_t end = all.find('\n', start);
            std::string line = all.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            start = end == std::string::npos ? all.size() : end + 1;
        }
        return lines;
    }

    std::vector<QString> messages;
};

TEST_F(MailerDialogsTest, OptionsShowTheirDefaultsAndWriteInTheirOrder)
{
    TBexaMailOptionsForm options{IniFile(SettingsCatalogue::defaultFileName())};
    EXPECT_FALSE(options.cboxToolbar->isChecked());
    EXPECT_FALSE(options.cboxStatusBar->isChecked());
    EXPECT_TRUE(options.cBoxShipTo->isChecked());
    options.cboxAutoLoad->setChecked(true);
    QTest::mouseClick(options.BitBtn1, Qt::LeftButton);
    // One box was changed, yet six keys are expected, so values left at their default are written
    // too.
    EXPECT_EQ(fileLines(), (std::vector<std::string>{"[BMailConfig]", "CalcStatementDates=0", "PrintPreview=0",
                                                     "StatusBar=0", "ToolBar=0", "AutoLoad=1", "ShowShipTo=1"}));
}

TEST_F(MailerDialogsTest, OptionsThatCannotBeSavedAreReportedAndTheDialogStaysOpen)
{
    TBexaMailOptionsForm options{IniFile(SettingsCatalogue::defaultFileName())};
    // Shown so that isVisible() below can tell a dialog left open from one that was closed.
    options.show();
    options.cboxAutoLoad->setChecked(true);
    {
        // Scoped to the block so that the click meets a file that cannot grow, while the checks
        // after it run without the limit.
        const test::FileSizeLimit fullDisk(0);
        QTest::mouseClick(options.BitBtn1, Qt::LeftButton);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages.front().startsWith(SettingsWriteGuard::failedText));
    EXPECT_TRUE(options.isVisible());
    EXPECT_NE(options.result(), QDialog::Accepted);
}

TEST_F(MailerDialogsTest, ChargeNeedsTypeDescriptionAndAnAmountAboveACent)
{
    TChargesForm form;
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    form.ComboBox1->setEditText(QStringLiteral("Late Payment Charge"));
    form.Edit1->setText(QStringLiteral("After 30 days"));
    EXPECT_FALSE(form.BitBtn1->isEnabled()) << "0.00 is no charge";
    // keyClicks adds to the text already there, so the 0.00 has to go first.
    form.Edit2->clear();
    QTest::keyClicks(form.Edit2, QStringLiteral("0.02"));
    EXPECT_TRUE(form.BitBtn1->isEnabled());

    QTest::mouseClick(form.rbPercentage, Qt::LeftButton);
    form.Edit2->setText(QStringLiteral("100"));
    // Qt's setText does not emit textEdited as typing does, so the handler is called by hand.
    form.Edit2Change();
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("100"));
    // 100 per cent still passes and charges the whole balance of 200. The 100.5 tried next is over
    // the limit, so the field falls back to 0.00 and OK goes off again.
    EXPECT_EQ(form.GetChargeAmount(Money(200)), Money(200));
    form.Edit2->setText(QStringLiteral("100.5"));
    form.Edit2Change();
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("0.00"));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), TChargesForm::percentageTooLargeText);
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

TEST_F(MailerDialogsTest, AChargeAmountNoInvoiceCanHoldIsRefusedAsItIsTyped)
{
    const QString tooLarge = QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size());
    struct Case {
        const char* typed;
        bool refused;
        // Said as typed; a text that is no number only leaves OK disabled.
        bool toldTooLarge;
    };
    // 21474836.47 is 2147483647 cents, the largest value a signed 32-bit integer holds, and
    // passes; 21474837 is 53 cents more and does not. The exponent forms are numbers too and get
    // the message, on the negative side as well, whereas nan and inf are refused without one.
    const Case cases[] = {
        {"21474836.47", false, false}, {"21474837", true, true}, {"1e12", true, true}, {"1e30", true, true},
        {"-1e30", true, true},         {"nan", true, false},     {"inf", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        TChargesForm form;
        form.ComboBox1->setEditText(QStringLiteral("Other"));
        form.Edit1->setText(QStringLiteral("Charge"));
        form.Edit2->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
        // Pasting over the selection brings the whole value in as one edit, so 1e30 is judged at
        // once and not as 1, 1e and 1e3 on the way.
        form.Edit2->paste();
        EXPECT_EQ(form.BitBtn1->isEnabled(), !c.refused);
        EXPECT_EQ(std::ranges::count(messages, tooLarge) != 0, c.toldTooLarge);
        // click() does nothing on a disabled button, so a refused amount leaves result() at its
        // initial value, which is not Accepted.
        form.BitBtn1->click();
        EXPECT_EQ(form.result() == QDialog::Accepted, !c.refused);
    }
}

TEST_F(MailerDialogsTest, TheInvoiceWindowStepsThroughEveryListedInvoice)
{
    write("main");
    TBexaMailerMainForm form;
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    ASSERT_GT(form.SelectInvoiceTab->cboxLoadedInvoice->count(), 2);
    std::vector<QString> shown;
    std::function<void()> answer;
    // Destroyed first, so the answering timers die with the test, not after it.
    QObject answering;
    // Looks for the invoice window, notes its title and accepts it, which lets the digest go on to
    // the next one. It arms itself again whether or not a window was found, because the next one
    // opens later; the capture by reference lets the function pass itself to the timer.
    answer = [&] {
        auto* window = qobject_cast<TShowInvoiceForm*>(QApplication::activeModalWidget());
        if (window) {
            shown.push_back(window->windowTitle());
            EXPECT_TRUE(window->Memo1->toPlainText().startsWith(QStringLiteral("Bexa Shop")));
            window->accept();
        }
        QTimer::singleShot(10, &answering, answer);
    };
    QTimer::singleShot(10, &answering, answer);
    // Blocks in one modal window after another while the timer answers them, so the list of titles
    // is complete when it returns.
    form.btnDigestClick();
    // Taken from the combo box in its own order, so an invoice left out, repeated or out of turn
    // fails the comparison.
    std::vector<QString> expected;
    for (int i = 0; i < form.SelectInvoiceTab->cboxLoadedInvoice->count(); ++i)
        expected.push_back(QStringLiteral("Invoice ") + form.SelectInvoiceTab->cboxLoadedInvoice->itemText(i));
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(form.bodyIsSendable());
    // AutoLoad was missing: the digest leaves it as its readers found it, on.
    EXPECT_EQ(fileLines().back(), "AutoLoad=1");
}

TEST_F(MailerDialogsTest, DueListsOfARecurringLog)
{
    write("main");
    std::filesystem::rename(folder.file("12-1998.bwl"), folder.file("monthly.bwl"));
    std::filesystem::rename(folder.file("12-1998.bwi"), folder.file("monthly.bwi"));
    TBexaMailerMainForm form;
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("monthly.bwl"));
    form.GetAllInvoices();
    ASSERT_TRUE(form.SelectInvoiceTab->log().isRecurring());
    messages.clear();
    // Now is 1999-01-10 12:00. Never transferred, A-1001 and A-1002 of Dec 1 passed their
    // statement date of Dec 31 and A-1005 of Nov 20 that of Dec 20: due today, overdue.
    form.LoadDueInvoices(0);
    EXPECT_TRUE(messages.empty());
    QStringList due;
    for (int i = 0; i < form.SelectInvoiceTab->cboxLoadedInvoice->count(); ++i)
        due << form.SelectInvoiceTab->cboxLoadedInvoice->itemText(i);
    EXPECT_EQ(due, (QStringList{QStringLiteral("A-1001"), QStringLiteral("A-1002"), QStringLiteral("A-1005")}));
    // A-1008 of Dec 28 is 13 days old and due in 17 days.
    form.LoadDueInvoices(17);
    // The horizon includes its last day: Jan 10 plus 17 days is Jan 27, the statement date of
    // A-1008, 30 days after Dec 28.
    EXPECT_NE(form.SelectInvoiceTab->cboxLoadedInvoice->findText(QStringLiteral("A-1008")), -1);
    // The body's hint names the chosen invoice and its statement date, or since when it is overdue.
    const std::pair<QString, QString> hints[] = {{QStringLiteral("A-1004"), QStringLiteral("Due on Jan 14, 1999")},
                                                 {QStringLiteral("A-1008"), QStringLiteral("Due on Jan 27, 1999")},
                                                 {QStringLiteral("A-1005"), QStringLiteral("Overdue: due on Dec 20, 1998")}};
    for (const auto& [number, due] : hints) {
        form.SelectInvoiceTab->cboxLoadedInvoice->setCurrentIndex(form.SelectInvoiceTab->cboxLoadedInvoice->findText(number));
        form.cboxLoadedInvoiceChange(true);
        EXPECT_EQ(form.ViewInvoiceTab->memoInvoiceBody->toolTip(), QStringLiteral("Invoice Number ") + number
                                                       + QStringLiteral(". ") + due);
    }
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->findText(QStringLiteral("A-1003")), -1) << "voided invoice listed";
    EXPECT_FALSE(form.bodyIsSendable());
}

TEST_F(MailerDialogsTest, AHorizonCutAtTheMonthsEndSaysSo)
{
    InvoiceRecord record;
    record.InvoiceNumber = "M-1";
    record.InvoiceDate = DateTime::encodeDate(1998, 12, 5) + 0.5; // billed again on Jan 4
    OpenLogFile("monthly.bwl").append(record);
    OpenItemFile("monthly.bwi");
    // Eleven days are left in December.
    Clock::setForTesting(DateTime::encodeDate(1998, 12, 20) + 0.75);
    TBexaMailerMainForm form;
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("monthly.bwl"));
    form.GetAllInvoices();
    ASSERT_TRUE(form.SelectInvoiceTab->log().isRecurring());
    // The menu is not opened here, so the signal Qt sends just before showing one is emitted by
    // hand. The captions are read after it because they depend on the current date: 31 - 20 leaves
    // 11 days.
    emit form.menuStatementDates->aboutToShow();
    EXPECT_EQ(form.menuStatementDates->actionDue7->text(), QStringLiteral("Next &7 Days"));
    EXPECT_EQ(form.menuStatementDates->actionDue30->text(), QStringLiteral("Next &30 Days (to the month's end: 11)"));
    messages.clear();
    // M-1 falls due on Jan 4, 15 days ahead, so it would be listed if the 30 days were not cut at
    // Dec 31.
    form.menuStatementDates->actionDue30->trigger();
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("No invoices due within 11 days, the rest of this month.")});
    messages.clear();
    form.menuStatementDates->actionDue7->trigger();
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("No invoices due within 7 days.")});
}

TEST_F(MailerDialogsTest, WhatsThisInTheInvoiceWindowShowsItsCaption)
{
    TShowInvoiceForm window;
    window.showBody(QStringLiteral("A-1001"), QStringLiteral("Bexa Shop"));
    auto* item = window.Memo1->findChild<QAction*>(QStringLiteral("WhatsThis1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral(" What's This ? "));
    item->trigger();
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Invoice A-1001")});
}

TEST_F(MailerDialogsTest, WhatsThisOnTheMainControlsShowsTheirHint)
{
    TBexaMailerMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, test::patienceMs));
    const std::pair<QWidget*, QString> controls[] = {
        {form.MailServerTab->editDefaultCC, QStringLiteral("Enter a valid email address to send a copy of this invoice to someone else")},
        {form.MailServerTab->editSMTPServer, QStringLiteral("SMTP Server")},
        {form.MailServerTab->cboxPriority, QStringLiteral("Priority")},
    };
    for (const auto& [control, text] : controls) {
        auto* item = control->findChild<QAction*>(QStringLiteral("WhatsThis1"));
        ASSERT_NE(item, nullptr) << text.toStdString();
        EXPECT_EQ(control->whatsThis(), text);
        item->trigger();
        // QWhatsThat is the class of Qt's own What's This popup. It is private to Qt, so the test
        // looks for its name among the visible top level windows, and waits because the popup need
        // not be up when trigger() returns.
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                const QWidgetList windows = QApplication::topLevelWidgets();
                return std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
                    return window->isVisible() && QByteArray(window->metaObject()->className()) == "QWhatsThat";
                });
            },
            test::patienceMs))
            << text.toStdString();
        // Closes the popup, or the next control could pass on the one left by this control.
        QWhatsThis::hideText();
    }
}

TEST_F(MailerDialogsTest, HelpSearchesKeywordsAndWords)
{
    std::filesystem::create_directories(folder.file("Help"));
    folder.write("Help/80.html", "<h1>BexaMailer 98</h1><h2 id=\"recurring\">Recurring invoices</h2><p>Transfer them.</p>");
    TBexaMailerMainForm form;
    EXPECT_EQ(form.actionSearchKeywords->text(), QStringLiteral("&Search Keywords"));
    EXPECT_EQ(form.actionFindAWord->text(), QStringLiteral("&Find a Word"));
    struct Case {
        QAction* action;
        QString typed;
        QString message;
    };
    const std::vector<Case> cases{
        {form.actionFindAWord, QStringLiteral("nowhere"), QStringLiteral("No help page holds \"nowhere\".")},
        {form.actionSearchKeywords, QStringLiteral("Payments"), QStringLiteral("No help topic for \"Payments\".")},
    };
    for (const Case& c : cases) {
        messages.clear();
        QStringList offered;
        // Queued before trigger(), which blocks in the input dialog, so it runs in that dialog's
        // event loop. The ASSERT inside leaves just the lambda, not the test.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            offered = dialog->comboBoxItems();
            dialog->setTextValue(c.typed);
            dialog->accept();
        });
        c.action->trigger();
        EXPECT_EQ(messages, std::vector<QString>{c.message});
        // The topics offered are the two headings of the page written above. Payments is neither
        // of them, hence the message.
        if (c.action == form.actionSearchKeywords) {
            EXPECT_EQ(offered, QStringList({QStringLiteral("BexaMailer 98"), QStringLiteral("Recurring invoices")}));
        }
    }
}

} // namespace
} // namespace bexa
