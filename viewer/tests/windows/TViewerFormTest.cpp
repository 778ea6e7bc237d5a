/*
 * Drives the viewer's main window over fixture logs: opening a log, listing and searching
 * invoices, charts, merging, recent names and stored window settings. Message boxes go to a
 * responder that records their text and answers Yes or No from includeVoided. Modal dialogs are
 * answered by a zero timer queued before the click that opens them. Tests open a log first, then
 * build a list with btnAllInvoices or a search, and read the result from ComboBox1, the status
 * panels and the model; messages collect over the whole test, so several tests clear them before
 * the step they check.
 */
#include "viewer/TViewerForm.h"

#include "logs/tests/FixtureLogs.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/EmptyUserSettings.h"
#include "platform/gui/tests/SlotFailureCheck.h"
#include "records/DataFile.h"
#include "viewer/TMergeForm.h"
#include "widgets/TRotate3DLabel.h"
#include "widgets/TSearchForm.h"

#include <QRadioButton>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace bexa {
namespace {

class TViewerFormTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        // Without a responder a real message box would wait for a user. The answer is read from
        // includeVoided when the box is raised, so a test can change it at any time before.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages << message.text;
            return includeVoided ? QMessageBox::Yes : QMessageBox::No;
        });
    }
    // The responder holds a pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    void open(const QString& name)
    {
        // Setting the text just fills the box; the call to OvcComboBoxReady is what opens the log.
        form.OvcComboBoxEdit->setEditText(name);
        form.OvcComboBoxReady();
    }
    QStringList listed() const
    {
        QStringList numbers;
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            numbers << form.ComboBox1->itemText(i);
        return numbers;
    }
    // Answers the search dialog when it shows.
    void searchFor(const QString& term, bool caseSensitive)
    {
        // Queued before the click, because the click returns only after the modal dialog has
        // closed. The timer fires inside the dialog's own event loop, where activeModalWidget
        // finds it.
        QTimer::singleShot(0, [=] {
            auto* search = qobject_cast<TSearchForm*>(QApplication::activeModalWidget());
            ASSERT_NE(search, nullptr);
            search->Edit1->setText(term);
            search->CheckBox1->setChecked(caseSensitive);
            search->Button1->click();
        });
        form.btnInvoices->click();
    }

    QStringList messages;
    bool includeVoided = false;
    TViewerForm form;
};

TEST_F(TViewerFormTest, OpensALogAndListsAllItsInvoices)
{
    EXPECT_EQ(form.windowTitle(), TViewerForm::caption);
    EXPECT_FALSE(form.btnAllInvoices->isEnabled());
    open(QStringLiteral("12-1998.bwl"));
    EXPECT_EQ(form.StatusPanel0->text(), "Log: 12-1998.bwl");
    EXPECT_EQ(form.StatusPanel1->text(), "8 Invoices created between Dec 01, 1998 and Dec 28, 1998");
    EXPECT_TRUE(form.btnAllInvoices->isEnabled());
    EXPECT_TRUE(form.btnInvoices->isEnabled());
    EXPECT_FALSE(form.btnView->isEnabled());
    EXPECT_EQ(form.OvcComboBoxEdit->itemText(0), "12-1998.bwl");

    form.btnAllInvoices->click();
    EXPECT_EQ(messages, QStringList{"This log appears to contain voided\ninvoices. Include these also?"});
    // The log holds 8 invoices, but A-1003 is voided and the responder answers No, so 7 are
    // listed. The panel goes on counting the whole log.
    EXPECT_EQ(listed(), (QStringList{"A-1001", "A-1002", "A-1004", "A-1005", "A-1006", "A-1007", "A-1008"}));
    EXPECT_EQ(form.StatusPanel1->text(), "8 Invoices created between Dec 01, 1998 and Dec 28, 1998");
    ASSERT_TRUE(form.CurrentInvoice());
    EXPECT_EQ(form.CurrentInvoice()->record.InvoiceNumber, "A-1001");
    for (QPushButton* button : {form.btnView, form.btnDigest, form.btnPrintAll, form.btnGraphics})
        EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(form.MergeInvoices1->isEnabled());

    form.ComboBox1->setCurrentIndex(1);
    form.ComboBox1Change(true);
    EXPECT_EQ(form.StatusPanel1->text(), "Bob Roe: Beta Supplies");
    EXPECT_EQ(form.CurrentInvoice()->record.InvoiceNumber, "A-1002");
}

TEST_F(TViewerFormTest, SearchesWithCaseIgnoredOnBothSides)
{
    open(QStringLiteral("12-1998.bwl"));
    includeVoided = true;
    searchFor(QStringLiteral("acme"), false);
    // With Yes as the answer the voided A-1003 is among the matches. The ignored case shows in the
    // panel, which gives the term in capitals.
    EXPECT_EQ(listed(), (QStringList{"A-1001", "A-1003", "A-1004"}));
    EXPECT_EQ(form.StatusPanel1->text(), "3 Invoices match ACME");

}

TEST_F(TViewerFormTest, LocateRemembersTheSearchFoldsEveryLetterAndKeepsTheListWhenNothingIsFound)
{
    {
        // The inner block closes the log before the viewer opens it. Record numbers start at 0, so
        // 7 is the eighth record, A-1008.
        LogFile log = OpenLogFile("12-1998.bwl");
        InvoiceRecord record = *log.read(7);
        // A hex escape runs on while hex digits follow. It ends here because l and h are none; a
        // name with a letter from a to f after the escape would need a split literal.
        record.SoldTo.Lines[0] = "M\xFCller & S\xF6hne"; // Windows-1252
        log.write(7, record);
    }
    open(QStringLiteral("12-1998.bwl"));
    searchFor(QString::fromUtf8("MÜLLER & söhne"), false);
    EXPECT_EQ(listed(), QStringList{"A-1008"});
    EXPECT_EQ(form.StatusPanel1->text(), QString::fromUtf8("One Invoice matches MÜLLER & SÖHNE"));

    // The dialog opens as it was left.
    QTimer::singleShot(0, [] {
        auto* search = qobject_cast<TSearchForm*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->Edit1->text(), QString::fromUtf8("MÜLLER & söhne"));
        EXPECT_FALSE(search->CheckBox1->isChecked());
        search->reject();
    });
    form.btnInvoices->click();

    messages.clear();
    searchFor(QStringLiteral("nothing"), true);
    // A search that respects case reports the term as typed, not in capitals.
    EXPECT_EQ(messages.back(), "Could not locate nothing.");
    EXPECT_EQ(listed(), QStringList{"A-1008"});
    EXPECT_TRUE(form.btnView->isEnabled());
    // The failed search must not replace the term of the list still shown. That term is kept in
    // Windows-1252 capitals: 0xFC became 0xDC and 0xF6 became 0xD6.
    EXPECT_EQ(form.Model().listing().term, "M\xDCLLER & S\xD6HNE");
}

TEST_F(TViewerFormTest, AFileThatIsNoLogLeavesNoLogOpen)
{
    open(QStringLiteral("12-1998.bwl"));
    form.btnAllInvoices->click();
    // The copy has the bytes of a log that opens, so just its name can be the reason for the
    // refusal. A log is open beforehand to show that the failed open closes it.
    std::filesystem::copy_file(folder.file("12-1998.bwl"), folder.file("stock.bwp"));
    messages.clear();
    open(QStringLiteral("stock.bwp"));
    EXPECT_EQ(messages, QStringList{"Cannot access file"});
    EXPECT_TRUE(listed().isEmpty());
    for (QPushButton* button : {form.btnAllInvoices, form.btnInvoices, form.btnView, form.btnDigest,
                                form.btnPrintAll, form.btnGraphics})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(form.Model().isOpen());
}

TEST_F(TViewerFormTest, ALogThatWentAwayIsClosedWithItsReasonWhicheverButtonFindsOut)
{
    const std::filesystem::path log = folder.file("12-1998.bwl");
    for (QPushButton* button : {form.btnView, form.btnDigest, form.btnPrintAll, form.btnGraphics,
                                form.btnAllInvoices, form.btnInvoices}) {
        SCOPED_TRACE(button->text().toStdString());
        open(QStringLiteral("12-1998.bwl"));
        form.btnAllInvoices->click();
        // click() does nothing on a disabled button, so the list has to be loaded before the log
        // is moved away; otherwise no button would find out.
        ASSERT_TRUE(form.btnView->isEnabled());
        std::filesystem::rename(log, folder.file("moved.bwl"));
        messages.clear();
        button->click();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Cannot access file 12-1998.bwl: "))) << messages[0].toStdString();
        EXPECT_FALSE(form.Model().isOpen());
        EXPECT_TRUE(listed().isEmpty());
        for (QPushButton* invoiceButton : {form.btnAllInvoices, form.btnInvoices, form.btnView, form.btnDigest,
                                           form.btnPrintAll, form.btnGraphics})
            EXPECT_FALSE(invoiceButton->isEnabled());
        // The next button starts from an open log again, so the file gets its name back.
        std::filesystem::rename(folder.file("moved.bwl"), log);
    }
}

TEST_F(TViewerFormTest, TheProgressBarShowsWhileAListIsBuilt)
{
    open(QStringLiteral("12-1998.bwl"));
    QList<int> steps;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
        // Counts a step while the bar is visible and its range is set to the 8 invoices; the
        // negative value of a reset bar is left out.
        if (value >= 0 && !form.ProgressBar1->isHidden() && form.ProgressBar1->maximum() == 8)
            steps << value;
    });
    form.btnAllInvoices->click();
    EXPECT_EQ(steps, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(form.ProgressBar1->isHidden());
    // One below the minimum is the value QProgressBar takes on reset, when it shows no progress.
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->minimum() - 1);

    steps.clear();
    searchFor(QStringLiteral("Widget"), false);
    // Progress goes by the invoices in the log, not by matches: the search makes 8 steps although
    // a list without the voided invoice has at most 7 entries.
    EXPECT_EQ(steps.size(), 8);
    EXPECT_TRUE(form.ProgressBar1->isHidden());
}

TEST_F(TViewerFormTest, ChartsShowTheChartPages)
{
    open(QStringLiteral("12-1998.bwl"));
    form.btnAllInvoices->click();
    form.btnGraphicsClick();
    EXPECT_EQ(messages.back(), "Chart Statistics generated.");
    for (int page = 0; page < 4; ++page)
        EXPECT_TRUE(form.PageControl1->isTabVisible(page)) << page;
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(listed().size(), 7);
    form.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(form.Rotate3DLabel1->Caption(), "BexaChart for BexaWiz 98");
    // Opening a log, even the same one again, hides the chart pages and gives the banner its first
    // caption back.
    open(QStringLiteral("12-1998.bwl"));
    EXPECT_FALSE(form.PageControl1->isTabVisible(1));
    EXPECT_EQ(form.Rotate3DLabel1->Caption(), "BexaViewer 98 Plus");
}

TEST_F(TViewerFormTest, ReturnInTheLogBoxOpensTheLogOnce)
{
    // The stray bytes after the last record make each opening raise one message, so the number of
    // messages tells how often the log was opened.
    folder.write("12-1998.bwl", folder.bytes("12-1998.bwl") + "stray");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    open(QStringLiteral("12-1998.bwl"));
    QTRY_COMPARE(messages.size(), 1);
    messages.clear();
    form.OvcComboBoxEdit->lineEdit()->setFocus();
    QTest::keyClick(form.OvcComboBoxEdit->lineEdit(), Qt::Key_Return);
    // Leaving the box after Return must not open the log again. Its name is unchanged since the
    // first opening, so no message is expected at all.
    form.btnHelp->setFocus();
    QTRY_VERIFY(!form.OvcComboBoxEdit->lineEdit()->hasFocus());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // Another name typed opens that log.
    std::filesystem::copy_file(folder.file("12-1998.bwl"), folder.file("copy.bwl"));
    // The copy carries the stray bytes too. Return followed by the loss of focus has to give one
    // message, not two.
    form.OvcComboBoxEdit->lineEdit()->setFocus();
    form.OvcComboBoxEdit->lineEdit()->selectAll();
    QTest::keyClicks(form.OvcComboBoxEdit->lineEdit(), QStringLiteral("copy.bwl"));
    QTest::keyClick(form.OvcComboBoxEdit->lineEdit(), Qt::Key_Return);
    form.btnHelp->setFocus();
    QTRY_VERIFY(!form.OvcComboBoxEdit->lineEdit()->hasFocus());
    EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(form.StatusPanel0->text(), "Log: copy.bwl");
}

TEST_F(TViewerFormTest, TheFirstStartOpensInTheMiddleOfTheScreen)
{
    // Declared before the window, so that the window is built while no stored position exists and
    // is destroyed before the settings come back.
    const testsupport::EmptyUserSettings empty;
    const TViewerForm first;
    EXPECT_LE(testsupport::distanceFromScreenCentre(first), 1);
}

TEST_F(TViewerFormTest, TheWindowKeepsItsSizeAndTheLoadAllHintNamesTheLog)
{
    open(QStringLiteral("12-1998.bwl"));
    EXPECT_EQ(form.btnAllInvoices->toolTip(), "Load all invoices contained in log file 12-1998.bwl.");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(900, 650);
    // The window system may apply a resize later, so the size is awaited before the window is
    // closed and the second one is built with the stored size.
    QTRY_COMPARE(form.size(), QSize(900, 650));
    form.close();
    TViewerForm again;
    EXPECT_EQ(again.size(), QSize(900, 650));
}

TEST_F(TViewerFormTest, AMergeIntoThisMonthsLogSaysWhereTheMergedInvoiceWent)
{
    open(QStringLiteral("12-1998.bwl"));
    searchFor(QStringLiteral("Hill Farm"), true);
    ASSERT_EQ(listed(), QStringList{"A-1008"});
    // The timer cannot fire until MergeInvoices1Click runs the dialog, so clearing the messages
    // below still comes before the merge.
    QTimer::singleShot(0, [] {
        auto* merge = qobject_cast<TMergeForm*>(QApplication::activeModalWidget());
        ASSERT_NE(merge, nullptr);
        merge->RadioButton2->setChecked(true);
        merge->accept();
    });
    messages.clear();
    form.MergeInvoices1Click();
    // The number is read from the list after the merge, so the message and the selected invoice
    // have to agree whatever number the merged invoice got.
    const QString number = form.ComboBox1->currentText();
    EXPECT_TRUE(messages.contains(QStringLiteral("Invoice ") + number + QStringLiteral(" was merged into 01-1999.bwl; its copy in 12-1998.bwl is voided.")))
        << messages.join('|').toStdString();
    EXPECT_FALSE(messages.join('|').contains(QStringLiteral("Could not locate")));
}

TEST_F(TViewerFormTest, TheBannerIsMaroon)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage banner = form.Rotate3DLabel1->grab().toImage();
    bool maroon = false;
    for (int y = 0; y < banner.height() && !maroon; ++y) {
        // Both loops stop at the first pixel of exactly this colour. One is enough, since smoothed
        // edges of the letters may have other shades.
        for (int x = 0; x < banner.width() && !maroon; ++x)
            maroon = banner.pixelColor(x, y) == QColor(128, 0, 0);
    }
    EXPECT_TRUE(maroon);
}

TEST_F(TViewerFormTest, TheFiveMostRecentLogsComeFirst)
{
    for (const char* name : {"a.bwl", "b.bwl", "c.bwl", "d.bwl", "e.bwl", "f.bwl"}) {
        std::filesystem::copy_file(folder.file("12-1998.bwl"), folder.file(name));
        open(QString::fromLatin1(name));
    }
    // Opening a to f leaves f, e, d, c, b as the latest five. Opening c.bwl again moves it to the
    // front without a second entry, and a.bwl stays out.
    open(QStringLiteral("c.bwl"));
    const QStringList expected{"c.bwl", "f.bwl", "e.bwl", "d.bwl", "b.bwl"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(form.OvcComboBoxEdit->itemText(i), expected[i]);
    form.close();
    // The file holds all six names, not just five, and reopening c.bwl does not move its line: the
    // order of use seen in the box is not the order of the file.
    EXPECT_EQ(folder.bytes("bviewmru.txt"), "a.bwl\r\nb.bwl\r\nc.bwl\r\nd.bwl\r\ne.bwl\r\nf.bwl\r\n");
}


TEST_F(TViewerFormTest, AHandlerThatFailsIsShownAndTheViewerStays)
{
    testsupport::expectSlotFailureIsShownAndWindowStays(form, *form.btnDigest, &QPushButton::clicked);
}

} // namespace
} // namespace bexa
