/*
 * Drives the invoicing wizard's main window by typing, pasting and clicking, and checks the
 * fields, the draft, the messages and the files that result. The fixture plays the user at modal
 * windows: a responder answers message boxes, a repeating timer answers dialogs and a callback
 * answers the print dialog. A test walks to a step with the helpers, clears the recorded messages
 * and acts. Finish prints the invoice, and New then files it, so tests that read the log click
 * both in that order. Expected values such as 12-2026.bwl rest on the wizard's date being 17
 * December 2026.
 */
#include "wizard/TMainForm.h"
#include "wizard/tests/WizardTestFolder.h"

#include "invoice/InvoicePreviewWindow.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/EmptyUserSettings.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/CustomerRoutines.h"
#include "records/InvoiceAmounts.h"
#include "records/Money.h"
#include "records/TextList.h"
#include "widgets/TRotate3DLabel.h"
#include "report/TProgressForm.h"
#include "widgets/TSearchForm.h"
#include "widgets/TUpDown.h"
#include "widgets/TWizardLink.h"
#include "wizard/FieldLimit.h"
#include "wizard/TCustomerForm.h"
#include "wizard/TInstructForm.h"
#include "wizard/TNewDataForm.h"
#include "wizard/TOtherEdit.h"
#include "wizard/TRadioGroup.h"
#include "wizard/TSaveForm.h"
#include "wizard/TSelectPreviewDlg.h"
#include "tests/AnotherAccount.h"
#include "tests/ChildProcess.h"
#include "tests/FileSizeLimit.h"
#include "platform/gui/tests/SlotFailureCheck.h"
#include "tests/FolderBytes.h"
#include "tests/Patience.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QFileDialog>
#include <QToolButton>
#include <QTableWidget>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace bexa {
namespace {

// Collects what the wizard asked, in m_messages and m_dialogs, and holds the answers it will be
// given. A test sets an answer such as m_cancelFinish before the click that opens the dialog,
// because the dialog is answered while that click is still running.
class MainFormTest : public testsupport::WizardTestFolder {
protected:
    void SetUp() override
    {
        WizardTestFolder::SetUp();
        // With 1 here, entering a field opens the Step-by-Step Instructions dialog, which would
        // add entries to m_dialogs. The test of those instructions sets the key back to 1 before
        // it builds its form.
        ini().writeString("Default", "Instructions", "0");
        // The text is stored before the answer is given, so m_messages holds the boxes in the
        // order they came up.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            m_messages.push_back(message.text);
            // Yes is taken whenever the box offers it and Ok otherwise. A test that needs the path
            // after No has to install a responder of its own.
            return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        // Answers the wizard's own modal dialogs as a user going straight on would.
        QObject::connect(&m_answerer, &QTimer::timeout, [this] {
            // Null when no modal window is up. Each qobject_cast below then gives null as well,
            // and the tick does nothing.
            QWidget* modal = QApplication::activeModalWidget();
            // The pointer declared in this condition stays in scope for the branches after it, so
            // the next branch can test it again without another cast. Cancelling has to come
            // first, or the dialog would be accepted in spite of m_cancelFinish.
            if (auto* finished = qobject_cast<TSelectPreviewDlg*>(modal); finished && m_cancelFinish) {
                finished->reject();
            } else if (finished) {
                // Chosen before OK is clicked, since the click reads the dialog's choice and
                // closes it.
                finished->radioPrint->setChecked(true);
                // Timer and dialog live in the same thread, so the lambda runs at once, within
                // this tick. It clicks the button whose text is exactly OK, so the dialog's own
                // handling of that button runs, which a bare accept() would pass by.
                QMetaObject::invokeMethod(finished, [finished] {
                    for (auto* button : finished->findChildren<QPushButton*>())
                        if (button->text() == QStringLiteral("OK"))
                            button->click();
                });
            } else if (auto* other = qobject_cast<TOtherEdit*>(modal)) {
                // The text is read at the tick, not when the fixture is set up, so a test can set
                // m_otherType at any point before it opens the dialog.
                other->ComboBox1->setEditText(m_otherType);
                other->accept();
            } else if (auto* search = qobject_cast<TSearchForm*>(modal)) {
                search->SetSearchValues(true, false, m_searchTerm);
                search->accept();
            } else if (qobject_cast<TSaveForm*>(modal) || qobject_cast<TNewDataForm*>(modal)
                       || qobject_cast<TCustomerForm*>(modal) || qobject_cast<TInstructForm*>(modal)) {
                // The title is noted before the dialog closes. Only the four types named in this
                // condition leave an entry in m_dialogs: the finish, other-type and search dialogs
                // are answered without one, and a modal window of a further type stays open.
                m_dialogs << modal->windowTitle();
                static_cast<QDialog*>(modal)->accept();
            }
        });
        // The short interval keeps each dialog up for about 20 ms, and the timer repeats because
        // one click may open several dialogs in turn, as New does when it files.
        m_answerer.start(20);
        // The choice names a file, so the print lands in the test folder under the name that
        // printedText() reads back. The two places must keep the same file name.
        InvoicePreviewWindow::setPrintDialogForTesting([this](int) {
            InvoicePreviewWindow::PrintChoice choice;
            choice.fileName = QString::fromStdString((folder() / "bexawiz.prn").string());
            return std::optional(choice);
        });
    }
    void TearDown() override
    {
        // The timer's lambda and both hooks capture this fixture. The hooks are static and outlive
        // the test, so leaving them set would let a later test call into an object already
        // destroyed.
        m_answerer.stop();
        MessageBoxPort::setResponderForTesting({});
        InvoicePreviewWindow::setPrintDialogForTesting({});
        WizardTestFolder::TearDown();
    }

    // Fills the folder with shop.bwc and shop.bwp by running a Python script. The tests count on
    // its three customers, Ann Smith, Annie Hall and Bob Jones, and on two products, among them
    // P-100, a Widget at 12.5. A change to the script has to keep these.
    void writeFixture() const
    {
        QProcess python;
        // The script is found through BEXA_SOURCE_DIR, which must therefore be set in the
        // environment, and it gets the test folder as its one argument.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QString::fromUtf8(std::getenv("BEXA_SOURCE_DIR")) + QStringLiteral("/wizard/tests/wizard_fixture.py"),
                      QString::fromStdString(folder().string())});
        // A failed ASSERT leaves this helper only, not the test that called it. The test then runs
        // on without its files and is still counted as failed.
        ASSERT_TRUE(python.waitForFinished(bexa::test::patienceMs));
        ASSERT_EQ(python.exitCode(), 0);
    }

    // Sends the text key by key, so what the wizard does on each key, such as completing a name or
    // refusing a character, happens as it does for a user.
    static void type(QWidget* field, const QString& text)
    {
        // Taking the focus also makes the field left before finish its editing, which some steps
        // react to.
        field->setFocus();
        // A line edit has its old text selected, so the first key replaces it. A widget of another
        // type keeps its text and the keys are added at its cursor.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    }

    // Replaces the field's text at once, as pasting does: "1e30" typed key by key would be
    // refused at "1e".
    static void paste(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // The text goes through the clipboard, so whatever the clipboard held is replaced.
        QApplication::clipboard()->setText(text);
        field->paste();
    }

    // The text is handed over with its length, so it need not end in a zero byte.
    static QString tooLargeText() { return QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size()); }

    void screenshot(TMainForm& form, const char* name) const
    {
        // Pictures are taken only under X11. On another platform, such as offscreen, the call does
        // nothing, and BEXA_BINARY_DIR need not be set there because it is read after this check.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            return;
        const std::filesystem::path shot = std::filesystem::path(std::getenv("BEXA_BINARY_DIR"))
            / (std::string("wizard-") + name + ".png");
        // Gives pending layout and painting time to finish before the window is grabbed.
        QTest::qWait(100);
        EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    }

    // From a new folder to the item step, with customer Carl Cole of Cole Co.
    // Shows the wizard and goes past its two file steps with the fixture's files.
    void openShopFiles(TMainForm& form)
    {
        // Needs writeFixture() first. The step reached is not checked here, so a caller that
        // depends on being at step 3 asserts it.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwc"));
        form.btnNext->click();
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwp"));
        form.btnNext->click();
    }

    // Goes from step 1 to step 5 with files that need not exist yet. It can be called again on the
    // same form once New has brought it back to step 1, and then it opens the files made the first
    // time.
    void reachItemStep(TMainForm& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("new.bwc"));
        form.btnNext->click();
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("new.bwp"));
        form.btnNext->click();
        // A file name refused at step 1 or 2 stops the helper here, before the customer is typed
        // into a box that still expects a file.
        ASSERT_EQ(form.CurrentStep(), 3);
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("Carl Cole"));
        form.Memo1->setFocus();
        QTest::keyClicks(form.Memo1, QStringLiteral("Cole Co"));
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QTest::keyClicks(form.Memo1, QStringLiteral("2 Bay Street"));
        // The first click leaves the customer step with the address just typed. The second accepts
        // step 4 as it stands, so the invoice is billed to the same person.
        form.btnNext->click();
        form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 5);
    }

    // Fills the current row and adds it. The product name is built from the id, W-1 becoming "Name
    // of W-1", so a test can look for a single line in the printed text. The tax fields are left
    // as they are. Before a second item the caller must click btnMoreItems, or the same row is
    // updated instead.
    static void addItem(TMainForm& form, const QString& id, const QString& quantity, const QString& unitCost)
    {
        type(form.addItemsStep->editProductID, id);
        type(form.addItemsStep->editProductName, QStringLiteral("Name of ") + id);
        type(form.addItemsStep->editQuantity, quantity);
        type(form.addItemsStep->editUnitCost, unitCost);
        form.addItemsStep->btnAddItem->click();
    }

    // Steps 5 to 10 with one item, then Finish.
    void finishWithOneItem(TMainForm& form)
    {
        addItem(form, QStringLiteral("W-1"), QStringLiteral("2"), QStringLiteral("12.50"));
        // Five clicks, made at steps 5, 6, 7, 8 and 9, end at step 10. The loop counts its own
        // clicks and not the form's step, so the assertion after it is what catches a step that
        // refused to go on.
        for (int step = 5; step < 10; ++step)
            form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 10);
        // Returns after the finish dialog has been answered. The invoice is then printed to
        // bexawiz.prn, or left unfinished if m_cancelFinish was set.
        form.btnFinish->click();
    }

    // The text of the invoice last printed to bexawiz.prn.
    QString printedText() const
    {
        // The print is a PDF file, and pdftotext writes its text to standard output when the
        // target is "-". The tool must be on the path. A check that some text is absent proves
        // something only beside one that other text is present, since an empty result contains
        // neither.
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QString::fromStdString((folder() / "bexawiz.prn").string()),
                                                      QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(bexa::test::patienceMs));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Matches the beginning of a message, so a test need not repeat the whole text. It looks at
    // what has been recorded since m_messages was last cleared.
    bool asked(const QString& start) const
    {
        return std::any_of(m_messages.begin(), m_messages.end(),
                           [&](const QString& message) { return message.startsWith(start); });
    }

    // Texts of the message boxes, oldest first. Tests clear it just before the action they
    // examine, so that front() and size() speak of that action alone.
    std::vector<QString> m_messages;
    // Window titles of the dialogs accepted on the user's behalf, which show what the wizard
    // offered to store.
    QStringList m_dialogs;
    // Must be set before Finish is clicked, because the dialog is answered during the click.
    bool m_cancelFinish = false;
    QString m_searchTerm;
    QString m_otherType;

private:
    QTimer m_answerer;
};

TEST_F(MainFormTest, TheFirstStartOpensInTheMiddleOfTheScreen)
{
    // Has to exist before the form is built, and it stays in place until the form is gone because
    // it is declared first.
    const testsupport::EmptyUserSettings empty;
    const TMainForm form;
    // The form is not shown, so this is the position the constructor gave it. One unit of slack
    // leaves room for rounding when an odd size is halved.
    EXPECT_LE(testsupport::distanceFromScreenCentre(form), 1);
}

TEST_F(MainFormTest, WalksTheTenStepsWithCustomerAndProductFiles)
{
    writeFixture();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.CurrentStep(), 1);
    EXPECT_FALSE(form.btnBack->isEnabled());
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_FALSE(form.btnFinish->isEnabled());
    // The label belongs to the step, while the box below it is shared: comboSelectFiles takes the
    // customer file, then the product file, then the contact name.
    EXPECT_EQ(form.labelOnTop->text(), QStringLiteral("Customer Data filename (must have 'bwc' extension.):"));
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwc"));
    EXPECT_TRUE(form.btnNext->isEnabled());
    screenshot(form, "step1");
    form.btnNext->click();
    EXPECT_EQ(form.CurrentStep(), 2);
    EXPECT_EQ(form.btnBack->toolTip(), QStringLiteral("Click Back to change the customer data file."));
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwp"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 3);
    EXPECT_TRUE(form.Memo1->isVisible());
    EXPECT_EQ(form.btnBrowse->text(), QStringLiteral("&Search..."));
    // One entry for each of the three customers in shop.bwc.
    EXPECT_EQ(form.comboSelectFiles->count(), 3);

    // Typing "Ann" matches Ann Smith and Annie Hall: the later record's address shows.
    QLineEdit* name = form.comboSelectFiles->lineEdit();
    name->setFocus();
    // Events are processed after each key so that the completion of one key is in place before the
    // next one arrives, as with a person typing.
    for (const QChar key : QStringLiteral("Ann")) {
        QTest::keyClick(name, key.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("Hall Inc")));
    // The completion is shown selected; typing on refuses it.
    EXPECT_EQ(name->text(), QStringLiteral("Annie Hall"));
    // Only the part that was not typed is selected: "Ann" from the keys, "ie Hall" from the
    // completion. The next key therefore overwrites the guess and leaves the typed letters alone.
    EXPECT_EQ(name->selectedText(), QStringLiteral("ie Hall"));
    // The space replaces "ie Hall" and leaves "Ann ", which now fits Ann Smith and no longer Annie
    // Hall. The S goes on with the same name, and the address follows.
    for (const QChar key : QStringLiteral(" S")) {
        QTest::keyClick(name, key.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("Smith & Sons")));
    EXPECT_EQ(name->text(), QStringLiteral("Ann Smith"));
    // End drops the selection and keeps the completed letters, so Return enters the whole name and
    // not just the part typed.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(form.Draft().customerName, "Ann Smith");
    screenshot(form, "step3");
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 4);
    EXPECT_EQ(form.comboSelectFiles->currentText(), QStringLiteral("Ann Smith"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 5);
    EXPECT_TRUE(form.addItemsStep->panelAddItems->isVisible());
    EXPECT_FALSE(form.Memo1->isVisible());
    EXPECT_FALSE(form.btnNext->isEnabled());
    // Step 4 was passed without a change, so the billing lines are a copy of the customer's lines.
    EXPECT_EQ(form.Draft().billToLines, form.Draft().customerLines);

    QComboBox* products = form.addItemsStep->comboSelectProduct;
    // Setting the index from code does not make a combo box emit activated, which Qt keeps for a
    // choice by the user. The signal is therefore emitted by hand, or the product's data would not
    // be filled in.
    products->setCurrentIndex(products->findText(QStringLiteral("P-100")));
    emit products->activated(products->currentIndex());
    EXPECT_EQ(form.addItemsStep->editProductName->text(), QStringLiteral("Widget"));
    EXPECT_EQ(form.addItemsStep->editUnitCost->text(), QStringLiteral("12.5"));
    type(form.addItemsStep->editQuantity, QStringLiteral("2"));
    form.addItemsStep->btnAddItem->click();
    // Next stays disabled at step 5 until the invoice has an item, and this first Add is what
    // frees it.
    EXPECT_TRUE(form.btnNext->isEnabled());
    EXPECT_TRUE(form.addItemsStep->btnMoreItems->isEnabled());
    screenshot(form, "step5");
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 6);
    EXPECT_TRUE(form.itemListStep->panelViewItems->isVisible());
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 7);
    EXPECT_EQ(form.invoiceTypeStep->rgroupInvoiceType->itemText(form.invoiceTypeStep->rgroupInvoiceType->ItemIndex()), QStringLiteral("INVOICE"));
    // Two clicks, past steps 7 and 8.
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 9);
    const QString number = form.userInfoStep->editInvoiceNumber->text();
    // The exact number can be expected because it starts with the fixed day, 20261217, and not
    // with the real date.
    EXPECT_EQ(number, QStringLiteral("20261217-1405-SS"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);
    EXPECT_TRUE(form.btnFinish->isEnabled());
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_TRUE(form.btnBack->isEnabled());
    EXPECT_EQ(form.windowTitle(), number + QStringLiteral(" - BexaWiz 98 Quick Invoicing Wizard"));
}

TEST_F(MainFormTest, FromAnEmptyFolderToAFiledInvoicePrintedToAPdfFile)
{
    TMainForm form;
    reachItemStep(form);
    // Naming a customer file that does not exist creates it on the way through the steps, before
    // an invoice is finished.
    EXPECT_TRUE(std::filesystem::exists(folder() / "new.bwc"));
    type(form.addItemsStep->editProductID, QStringLiteral("W-1"));
    type(form.addItemsStep->editProductName, QStringLiteral("Wheel"));
    type(form.addItemsStep->editQuantity, QStringLiteral("2"));
    type(form.addItemsStep->editUnitCost, QStringLiteral("12.50"));
    type(form.addItemsStep->editTax1, QStringLiteral("7"));
    form.addItemsStep->btnAddItem->click();
    for (int step = 5; step < 10; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);
    // Read before New is clicked, because New starts another invoice and the form would then give
    // that one's number.
    const std::string number = form.GetInvoiceNumber().toStdString();
    form.btnFinish->click();
    ASSERT_TRUE(std::filesystem::exists(folder() / "bexawiz.prn"));
    // Finish printed the invoice, and this click files it: the log record, the items and the new
    // customer and product are written now. The form then goes back to step 1.
    form.btnNew->click();
    EXPECT_TRUE(m_dialogs.contains(QStringLiteral("Added Customer Data"))) << m_dialogs.join(',').toStdString();
    // The log and item files carry the month and year in their names.
    const LogFile log = OpenLogFile("12-2026.bwl");
    const ItemFile items = OpenItemFile("12-2026.bwi");
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.read(0)->InvoiceNumber, number);
    EXPECT_EQ(OpenCustomerFile("new.bwc").count(), 1u);
    EXPECT_EQ(OpenProductFile("new.bwp").count(), 1u);
    const Money total = InvoiceTotal(log, items, number);
    // Two wheels at 12.50 make 25.00, and 7 percent tax adds 1.75. The total is worked out from
    // the filed records and must equal the amount on the paper below.
    EXPECT_EQ(total, Money(26.75L));

    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("26.75"))) << text.toStdString();
    EXPECT_EQ(form.CurrentStep(), 1);
}

TEST_F(MainFormTest, CancelAddItemTakesTheNewRowAwayFromTheItemFieldsMenu)
{
    TMainForm form;
    reachItemStep(form);
    const AddItemsStep& step = *form.addItemsStep;
    // The menu entry hangs on the fields themselves, so each one needs both the action and the
    // policy that shows actions as its context menu.
    for (QWidget* field : std::initializer_list<QWidget*>{step.editProductID, step.editProductName, step.editPONumber,
                                                          step.comboSelectProduct}) {
        EXPECT_EQ(field->contextMenuPolicy(), Qt::ActionsContextMenu);
        EXPECT_TRUE(field->actions().contains(form.addItemsStep->CancelAddItem1));
    }
    EXPECT_FALSE(form.addItemsStep->CancelAddItem1->isEnabled());
    for (QPushButton* button : {step.btnAddItem, step.btnMoreItems, step.btnPrevItem, step.btnNextItem})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString() << " on an empty new invoice";
    addItem(form, QStringLiteral("W-1"), QStringLiteral("2"), QStringLiteral("12.50"));
    // The first item is complete, so there is no open row to cancel.
    EXPECT_FALSE(form.addItemsStep->CancelAddItem1->isEnabled());
    form.addItemsStep->btnMoreItems->click();
    EXPECT_TRUE(form.addItemsStep->CancelAddItem1->isEnabled());
    // The unfinished second row is counted as soon as it is opened, which is why Next is disabled
    // until the row is added or cancelled.
    EXPECT_EQ(form.Draft().items.itemCount(), 2);
    EXPECT_FALSE(form.btnNext->isEnabled());
    type(form.addItemsStep->editProductID, QStringLiteral("half typed"));
    // Drops row 2 along with the text typed into it and goes back to row 1, whose fields are
    // filled again from the draft.
    form.addItemsStep->CancelAddItem1->trigger();
    EXPECT_EQ(form.Draft().items.itemCount(), 1);
    EXPECT_EQ(form.addItemsStep->editProductID->text(), QStringLiteral("W-1"));
    EXPECT_EQ(form.addItemsStep->editQuantity->text(), QStringLiteral("2"));
    EXPECT_FALSE(form.addItemsStep->CancelAddItem1->isEnabled());
    EXPECT_TRUE(form.addItemsStep->btnMoreItems->isEnabled());
    EXPECT_TRUE(form.btnNext->isEnabled());
}

// Quantity 0 on a line already added takes it off the invoice: the row keeps the 0, the
// line is neither printed nor counted, and the invoice goes on to be printed and filed.
TEST_F(MainFormTest, AQuantityOfZeroTakesALineOffTheInvoice)
{
    // The row number counts from 1, as the draft does. The text in gone must be missing from the
    // print, and total is what the two lines left add up to.
    struct Case {
        int zeroed;
        const char* number;
        QString gone;
        Money total;
    };
    // The lines are 1 x 20000000, 1 x 3 and 2 x 5. Without the first, 3 + 10 = 13.00 is left;
    // without the middle one, 20000000 + 10 = 20000010.00.
    for (const Case& c : {Case{1, "ZERO-FIRST", QStringLiteral("Name of BIG-1"), Money(13.00L)},
                          Case{2, "ZERO-MIDDLE", QStringLiteral("Name of MID-1"), Money(20000010.00L)}}) {
        SCOPED_TRACE(c.number);
        TMainForm form;
        reachItemStep(form);
        addItem(form, QStringLiteral("BIG-1"), QStringLiteral("1"), QStringLiteral("20000000"));
        form.addItemsStep->btnMoreItems->click();
        addItem(form, QStringLiteral("MID-1"), QStringLiteral("1"), QStringLiteral("3"));
        form.addItemsStep->btnMoreItems->click();
        addItem(form, QStringLiteral("SM-1"), QStringLiteral("2"), QStringLiteral("5"));
        // Row 3 is current after the third Add. Zeroing row 1 takes two clicks back and zeroing
        // row 2 takes one.
        for (int row = 3; row > c.zeroed; --row)
            form.addItemsStep->btnPrevItem->click();
        type(form.addItemsStep->editQuantity, QStringLiteral("0"));
        ASSERT_TRUE(form.addItemsStep->btnAddItem->isEnabled());
        m_messages.clear();
        form.addItemsStep->btnAddItem->click();
        EXPECT_EQ(m_messages, std::vector<QString>{QStringLiteral("Quantity is 0. Item will\nnot appear on invoice.")});
        EXPECT_EQ(form.Draft().items.cell(c.zeroed, LineItemGrid::Quantity), "0");
        // The row still counts as one of three: it is kept in the draft with its 0 and left out of
        // the print and the sums.
        EXPECT_EQ(form.Draft().items.itemCount(), 3);
        EXPECT_TRUE(form.btnNext->isEnabled());
        EXPECT_TRUE(form.addItemsStep->btnMoreItems->isEnabled());
        EXPECT_FALSE(form.addItemsStep->btnAddItem->isEnabled());
        // Going to the next row and back reloads the fields, so the 0 checked below comes from the
        // draft and not from what was left in the box.
        form.addItemsStep->btnNextItem->click();
        form.addItemsStep->btnPrevItem->click();
        EXPECT_EQ(form.addItemsStep->editQuantity->text(), QStringLiteral("0"));

        for (int step = 5; step < 9; ++step)
            form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 9);
        // Both cases file into the same folder and the same monthly log, so each needs a number of
        // its own by which InvoiceTotal can find its lines.
        type(form.userInfoStep->editInvoiceNumber, QString::fromLatin1(c.number));
        form.btnNext->click();
        form.btnFinish->click();
        const QString printed = printedText();
        EXPECT_FALSE(printed.contains(c.gone)) << printed.toStdString();
        // Shows that the print holds the lines still on the invoice, so the missing one is not
        // missing merely because the text is empty.
        EXPECT_TRUE(printed.contains(QStringLiteral("Name of SM-1"))) << printed.toStdString();
        form.btnNew->click();
        const LogFile log = OpenLogFile("12-2026.bwl");
        const ItemFile items = OpenItemFile("12-2026.bwi");
        EXPECT_EQ(InvoiceTotal(log, items, c.number), c.total);
    }
}

TEST_F(MainFormTest, NewWhileAnItemIsBeingAddedStartsWithoutTheUnfinishedRow)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("2"), QStringLiteral("12.50"));
    // Opens row 2 and leaves it empty, the state in which New is clicked.
    form.addItemsStep->btnMoreItems->click();
    form.btnNew->click();
    ASSERT_EQ(form.CurrentStep(), 1);
    // The open row belonged to the old invoice. If the item step still held on to it, the next
    // first item would be taken for a continuation and Next would stay disabled.
    EXPECT_FALSE(form.addItemsStep->CancelAddItem1->isEnabled());
    reachItemStep(form);
    addItem(form, QStringLiteral("W-2"), QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_TRUE(form.btnNext->isEnabled()) << "the new invoice's first item is added";
}

TEST_F(MainFormTest, TheNextInvoiceAddsItsFirstItem)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("2"), QStringLiteral("12.50"));
    // Typing into an item already added turns the button into an update of that item, and this is
    // the state New has to undo.
    type(form.addItemsStep->editProductName, QStringLiteral("Wheel"));
    ASSERT_EQ(form.addItemsStep->btnAddItem->text(), QStringLiteral("Update &Current Item"));
    form.btnNew->click();
    ASSERT_EQ(form.CurrentStep(), 1);
    EXPECT_EQ(form.addItemsStep->btnAddItem->text(), QStringLiteral("Add &Current Item"));
    reachItemStep(form);
    m_messages.clear();
    addItem(form, QStringLiteral("COG-1"), QStringLiteral("1"), QStringLiteral("3"));
    ASSERT_FALSE(m_messages.empty());
    // The message speaks of an item added, so the step did not merely change its caption but
    // treats the row as a new one.
    EXPECT_TRUE(m_messages.front().startsWith(QStringLiteral("1 of COG-1 added to invoice ")))
        << m_messages.front().toStdString();
}

TEST_F(MainFormTest, FinishRefusesAnInvoiceTooLargeToPrintAndFile)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("WC-9"), QStringLiteral("1"), QStringLiteral("1000"));
    // The item fields refuse such a row: it stands for one the draft got some other way.
    form.Draft().items.setCell(1, LineItemGrid::Quantity, "99999999999");
    // Moving on is not refused for such amounts at steps 5 to 9, so Finish is the last place that
    // can catch them. Here 99999999999 x 1000 is far beyond the largest amount an invoice holds,
    // 21474836.47.
    for (int step = 5; step < 10; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);
    m_messages.clear();
    form.btnFinish->click();
    // Exactly one message, and no print file below: the refusal comes before anything is printed.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages.front().startsWith(QStringLiteral("The amounts of this invoice are too large")));
    EXPECT_FALSE(form.Draft().isFinished()) << "an invoice that cannot be printed is not offered for filing";
    EXPECT_FALSE(std::filesystem::exists(folder() / "bexawiz.prn"));
}

TEST_F(MainFormTest, LongCaptionsFitTheirRotatedLabels)
{
    // Both values are written before the form is built, because the captions checked here are
    // those its constructor left.
    ini().writeString("Defaults", "NewStatement", "New Purchase Order");
    ini().writeString("DefaultValues", "InvoiceType", "PURCHASE ORDER");
    TMainForm form;
    // The shadow falls beside the caption on either side of its centre.
    const auto fits = [](TRotate3DLabel* label) {
        // The shadow's offset may be negative, hence the absolute value, and it counts on both
        // sides of the caption. A caption 200 pixels wide with an offset of 3 needs 206.
        return QFontMetrics(label->font()).horizontalAdvance(label->Caption())
            + 2 * std::abs(label->LabelStyle()->AHShadeOffSet()) <= label->width();
    };
    EXPECT_LE(form.Rotate3DLabelNewInvoice->font().pointSize(), 12);
    EXPECT_TRUE(fits(form.Rotate3DLabelNewInvoice));
    // The caption is put together from the document type of the settings and a fixed ending, so
    // its length depends on the user's choice.
    EXPECT_EQ(form.Rotate3DLabelInvoiceFinished->Caption(), QStringLiteral("PURCHASE ORDER Completed..."));
    EXPECT_TRUE(fits(form.Rotate3DLabelInvoiceFinished));
}

TEST_F(MainFormTest, TheSideTextShowsItsFirstLinesAsAHintAndLightensNearItsRightEdge)
{
    {
        // The stream closes at the end of this block, so the text is on disk before the form is
        // built. Binary mode keeps the line ends as written.
        std::ofstream side(folder() / "inv01.txt", std::ios::binary);
        side << "one\r\ntwo\r\nthree";
    }
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* text = form.RichEdit1->viewport();
    // The background role stands for the colour: Button is the normal one, and Base the lighter
    // one near the right edge.
    EXPECT_EQ(text->backgroundRole(), QPalette::Button);
    QTest::mouseMove(text, QPoint(10, 10));
    QApplication::processEvents();
    // The line breaks of the hint are "\n\r", the reverse of the file's "\r\n", so the lines are
    // split and joined again and the file's text is not passed through as it is.
    EXPECT_EQ(form.RichEdit1->toolTip(), QStringLiteral("\n\rone\n\rtwo\n\rthree\n\r\n\r"
                                                        "Once this has been done, click\n\r"
                                                        "the 'Next >' button to proceed to\n\r"));
    EXPECT_EQ(text->backgroundRole(), QPalette::Button);
    // Five pixels from the right edge is close enough to lighten the text, while ten pixels from
    // the left edge was not.
    QTest::mouseMove(text, QPoint(text->width() - 5, 10));
    QApplication::processEvents();
    EXPECT_EQ(text->backgroundRole(), QPalette::Base);
    // A move over the form itself has to bring the normal background back.
    QTest::mouseMove(&form, QPoint(300, 5));
    QApplication::processEvents();
    EXPECT_EQ(text->backgroundRole(), QPalette::Button);
}

TEST_F(MainFormTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheInvoiceGoesOn)
{
    writeFixture();
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    {
        // A full disk: the settings file cannot take the files chosen.
        const test::FileSizeLimit fullDisk(0);
        // The limit holds until the end of this block, so the steps run without room to write
        // while the checks after it do not.
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwc"));
        form.btnNext->click();
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwp"));
        form.btnNext->click();
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("Ann Smith"));
        form.btnNext->click();
        form.btnNext->click();
    }
    EXPECT_EQ(form.CurrentStep(), 5);
    // Several writes may fail on the way, so the test looks for the report among the messages and
    // does not expect a certain count.
    EXPECT_TRUE(std::any_of(m_messages.begin(), m_messages.end(), [](const QString& message) {
        return message.startsWith(SettingsWriteGuard::failedText);
    }));
}

TEST_F(MainFormTest, AFolderThatTakesNoWritesIsReportedAndTheWizardStartsWithItsLists)
{
    // The optional lets the form be built inside the block with the limit and still live after it.
    std::optional<TMainForm> form;
    {
        // A full disk: the terms list completed for the default type cannot be saved.
        const test::FileSizeLimit fullDisk(0);
        form.emplace();
    }
    EXPECT_EQ(form->CurrentStep(), 1);
    EXPECT_TRUE(std::any_of(m_messages.begin(), m_messages.end(), [](const QString& message) {
        return message.contains(QStringLiteral("dueItems.txt"));
    }));
    // The completed list stays in memory although it could not be saved, so the default entry can
    // still be chosen.
    const std::vector<std::string>& terms = form->Draft().terms;
    EXPECT_NE(std::find(terms.begin(), terms.end(), "DUE ON RECEIPT"), terms.end());
}


TEST_F(MainFormTest, AHandlerThatFailsIsShownAndTheWizardStays)
{
    TMainForm form;
    testsupport::expectSlotFailureIsShownAndWindowStays(form, *form.btnFinish, &QPushButton::clicked);
}

TEST_F(MainFormTest, AFailedFilingKeepsTheInvoiceWithoutTheDiscardQuestion)
{
    TMainForm form;
    reachItemStep(form);
    finishWithOneItem(form);
    ASSERT_TRUE(form.Draft().isFinished());
    const std::string number = form.GetInvoiceNumber().toStdString();
    {
        // Another wizard filed the same number since Finish.
        LogFile log = OpenLogFile("12-2026.bwl");
        // Stands for the other wizard's record: only the number is set, as that is what clashes.
        // The block closes the log before New opens it again.
        InvoiceRecord other;
        other.InvoiceNumber = number;
        log.append(other);
    }
    m_messages.clear();
    form.btnNew->click();
    EXPECT_TRUE(asked(QStringLiteral("Invoice number ") + QString::fromStdString(number)));
    EXPECT_FALSE(asked(QStringLiteral("All information for "))) << "the discard question belongs to Cancel only";
    // The wizard stays at the last step with the number unchanged, so the user can go back, alter
    // the number and finish once more.
    EXPECT_EQ(form.CurrentStep(), 10);
    EXPECT_EQ(form.GetInvoiceNumber().toStdString(), number);
    // Still just the record written above: the refused invoice has not been added beside it.
    EXPECT_EQ(OpenLogFile("12-2026.bwl").count(), 1u);
}

TEST_F(MainFormTest, AChangeAfterFinishAsksForFinishAgain)
{
    TMainForm form;
    reachItemStep(form);
    finishWithOneItem(form);
    ASSERT_TRUE(form.Draft().isFinished());
    form.btnBack->click();
    ASSERT_EQ(form.CurrentStep(), 9);
    // The change is made after the print, at the step before the last one.
    type(form.userInfoStep->editInvoiceNumber, QStringLiteral("ANN-8"));
    form.btnNext->click();
    EXPECT_FALSE(form.Draft().isFinished()) << "the paper printed says another number";
    m_messages.clear();
    m_dialogs.clear();
    // The invoice no longer counts as finished, so New offers to discard it and does not offer to
    // save it to the log.
    form.btnNew->click();
    EXPECT_FALSE(m_dialogs.contains(QStringLiteral("Save Invoice ANN-8 to Log")));
    EXPECT_TRUE(asked(QStringLiteral("All information for ANN-8\nwill be discarded.")));
    // Not even an empty log may be left, as nothing was filed in this folder.
    EXPECT_FALSE(std::filesystem::exists(folder() / "12-2026.bwl"));
}

TEST_F(MainFormTest, FinishPrintsWhenThisMonthsLogMayOnlyBeRead)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("2"), QStringLiteral("12.50"));
    for (int step = 5; step < 10; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);
    {
        // Gives the month a log with a record in it, so Finish finds one to read. The block closes
        // it before its mode is changed.
        LogFile log = OpenLogFile("12-2026.bwl");
        InvoiceRecord other;
        other.InvoiceNumber = "OTHER-1";
        log.append(other);
    }
    const std::filesystem::path log = folder() / "12-2026.bwl";
    const std::string before = contents(log);
    // Mode 0444 alone does not hold back the superuser, so the click below is made under another
    // account.
    ASSERT_EQ(::chmod(log.c_str(), 0444), 0);
    // The print goes into the folder, which the other account may write.
    ASSERT_EQ(::chmod(folder().c_str(), 0777), 0);
    m_messages.clear();
    {
        // The account changes for the one click and comes back at the end of the block, before the
        // results are compared.
        const test::AsNobody nobody;
        form.btnFinish->click();
    }
    // Finish may read the log but has no need to write it, so a message naming the file would mean
    // it had tried to.
    for (const QString& message : m_messages)
        EXPECT_FALSE(message.contains(QStringLiteral("12-2026.bwl"))) << message.toStdString();
    EXPECT_TRUE(form.Draft().isFinished());
    EXPECT_TRUE(std::filesystem::exists(folder() / "bexawiz.prn"));
    EXPECT_EQ(contents(log), before);
}

TEST_F(MainFormTest, CancellingTheFinishedDialogLeavesTheInvoiceUnfinished)
{
    TMainForm form;
    reachItemStep(form);
    // Set before the helper, since the finish dialog opens and closes inside it.
    m_cancelFinish = true;
    finishWithOneItem(form);
    EXPECT_FALSE(form.Draft().isFinished());
    EXPECT_FALSE(std::filesystem::exists(folder() / "bexawiz.prn"));
}

TEST_F(MainFormTest, AQuantityRefusedByAddChangesNothing)
{
    TMainForm form;
    reachItemStep(form);
    for (const QString& quantity : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("x")}) {
        type(form.addItemsStep->editProductID, QStringLiteral("W-1"));
        type(form.addItemsStep->editProductName, QStringLiteral("Wheel"));
        // Set directly and not typed, so "-1" and "x" reach Add whatever the field does with
        // single keys.
        form.addItemsStep->editQuantity->setText(quantity);
        form.addItemsStep->btnAddItem->click();
        // A row equal to a default one shows that Add wrote none of its cells, not even the id and
        // the name, which were valid.
        EXPECT_TRUE(form.Draft().items.row(1) == LineItemGrid::Row{}) << quantity.toStdString();
        EXPECT_FALSE(form.addItemsStep->btnMoreItems->isEnabled()) << quantity.toStdString();
        EXPECT_FALSE(form.btnNext->isEnabled()) << quantity.toStdString();
    }
    // The same item with a good quantity is taken, so the refusals left the step in a usable
    // state.
    type(form.addItemsStep->editQuantity, QStringLiteral("2"));
    form.addItemsStep->btnAddItem->click();
    EXPECT_EQ(form.Draft().items.cell(1, LineItemGrid::ID), "W-1");
    EXPECT_TRUE(form.btnNext->isEnabled());
}

// An item whose amounts, or whose invoice's sums, cannot be held is refused as it is typed
// and again by Add, which then writes nothing.
TEST_F(MainFormTest, AnItemAmountNoInvoiceCanHoldIsRefusedAndNothingIsWritten)
{
    // What the field does with a text: Fits is accepted, TooLarge is reported and kept, NotANumber
    // is reported and replaced by 0.00, and NoQuantity is accepted in silence and refused by Add.
    enum Outcome { Fits, TooLarge, NotANumber, NoQuantity };
    struct Case {
        // A pointer to member names the field without a form, and the loop joins it to the form's
        // item step.
        QLineEdit* AddItemsStep::*field;
        const char* typed;
        Outcome outcome;
    };
    // The other factor is 1, so a quantity or cost of 21474836.47 just reaches the limit and
    // 21474837 passes it. The taxes are percentages: 21474837 percent of 1 is 214748.37 and fits,
    // while 1e12 percent is 10000000000 and does not. A negative quantity counts as no quantity,
    // while a negative cost of that size is too large.
    const Case cases[] = {
        {&AddItemsStep::editQuantity, "21474836.47", Fits},     {&AddItemsStep::editQuantity, "21474837", TooLarge},
        {&AddItemsStep::editQuantity, "1e12", TooLarge},        {&AddItemsStep::editQuantity, "1e30", TooLarge},
        {&AddItemsStep::editQuantity, "-1e30", NoQuantity},     {&AddItemsStep::editQuantity, "nan", NotANumber},
        {&AddItemsStep::editQuantity, "inf", NotANumber},       {&AddItemsStep::editUnitCost, "21474836.47", Fits},
        {&AddItemsStep::editUnitCost, "21474837", TooLarge},    {&AddItemsStep::editUnitCost, "1e12", TooLarge},
        {&AddItemsStep::editUnitCost, "1e30", TooLarge},        {&AddItemsStep::editUnitCost, "-1e30", TooLarge},
        {&AddItemsStep::editUnitCost, "nan", NotANumber},       {&AddItemsStep::editUnitCost, "inf", NotANumber},
        {&AddItemsStep::editTax1, "21474837", Fits},            {&AddItemsStep::editTax1, "1e12", TooLarge},
        {&AddItemsStep::editTax1, "1e30", TooLarge},            {&AddItemsStep::editTax1, "-1e30", TooLarge},
        {&AddItemsStep::editTax1, "nan", NotANumber},           {&AddItemsStep::editTax2, "21474837", Fits},
        {&AddItemsStep::editTax2, "1e12", TooLarge},            {&AddItemsStep::editTax2, "-1e30", TooLarge},
        {&AddItemsStep::editTax2, "inf", NotANumber},
    };
    TMainForm form;
    reachItemStep(form);
    // Covers the whole folder, so a value remembered in the settings would be noticed as well as a
    // record written.
    const auto before = test::folderBytes(folder());
    for (const Case& c : cases) {
        QLineEdit* field = form.addItemsStep->*c.field;
        const char* name = field == form.addItemsStep->editQuantity ? "quantity"
            : field == form.addItemsStep->editUnitCost              ? "unit cost"
            : field == form.addItemsStep->editTax1                  ? "tax 1"
                                                      : "tax 2";
        SCOPED_TRACE(std::string(name) + " " + c.typed);
        // Sets the item back to a valid one for each case, so the field pasted into below is the
        // only reason for a refusal.
        form.addItemsStep->editProductID->setText(QStringLiteral("W-1"));
        form.addItemsStep->editProductName->setText(QStringLiteral("Widget"));
        form.addItemsStep->editQuantity->setText(QStringLiteral("1"));
        form.addItemsStep->editUnitCost->setText(QStringLiteral("1"));
        form.addItemsStep->editTax1->setText(QStringLiteral("0"));
        form.addItemsStep->editTax2->setText(QStringLiteral("0"));
        m_messages.clear();
        paste(field, QString::fromLatin1(c.typed));
        switch (c.outcome) {
        case Fits:
            EXPECT_TRUE(m_messages.empty()) << m_messages.front().toStdString();
            EXPECT_TRUE(form.addItemsStep->btnAddItem->isEnabled());
            // Inside the switch, continue goes on to the next case of the table and skips the
            // second half of the loop, while break leaves just the switch. Accepted items are
            // therefore not added, and the draft's first row stays empty for the cases after them.
            continue;
        case NotANumber:
            EXPECT_EQ(m_messages, std::vector<QString>{QStringLiteral("Not a valid quantity.")});
            EXPECT_EQ(field->text(), QStringLiteral("0.00")) << "the text is not kept";
            continue;
        case TooLarge:
            EXPECT_EQ(m_messages, std::vector<QString>{tooLargeText()});
            EXPECT_FALSE(form.addItemsStep->btnAddItem->isEnabled());
            EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "kept to be corrected";
            break;
        case NoQuantity:
            EXPECT_TRUE(m_messages.empty());
            break;
        }
        // Typing in the name offers Add again; Add refuses the item once more.
        type(form.addItemsStep->editProductName, QStringLiteral("Wheel"));
        // Asserted, because clicking a disabled button does nothing and the check on messages
        // below would then fail for the wrong reason.
        ASSERT_TRUE(form.addItemsStep->btnAddItem->isEnabled());
        m_messages.clear();
        form.addItemsStep->btnAddItem->click();
        ASSERT_EQ(m_messages.size(), 1u);
        // Two outcomes get this far, TooLarge and NoQuantity, and each has a message of its own.
        EXPECT_TRUE(m_messages.front().startsWith(c.outcome == TooLarge ? tooLargeText()
                                                                        : QStringLiteral("Quantity is 0.")));
        EXPECT_TRUE(form.Draft().items.row(1) == LineItemGrid::Row{});
        EXPECT_FALSE(form.addItemsStep->btnMoreItems->isEnabled());
        EXPECT_FALSE(form.btnNext->isEnabled());
    }
    EXPECT_EQ(test::folderBytes(folder()), before);

    // The largest amount an invoice holds is an item of its own.
    addItem(form, QStringLiteral("W-9"), QStringLiteral("1"), QStringLiteral("21474836.47"));
    // The item 1 x 21474836.47 lies exactly on the limit and is stored as it was typed.
    EXPECT_EQ(form.Draft().items.cell(1, LineItemGrid::UnitCost), "21474836.47");
    EXPECT_TRUE(form.btnNext->isEnabled());
}

// A shipping cost or deposit with which the invoice's sums cannot be held is refused as it
// is typed: the field does not keep it and no setting remembers it.
TEST_F(MainFormTest, AShippingCostOrDepositNoInvoiceCanHoldIsRefused)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("1"), QStringLiteral("1.00"));
    for (int step = 5; step < 8; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 8);
    // The carrier comes first because a shipping cost is remembered in the settings under the
    // carrier's name.
    type(form.creditsStep->comboShipping->lineEdit(), QStringLiteral("UPS GROUND"));
    type(form.creditsStep->editShippingCharge, QStringLiteral("5"));
    // Taken after the cost of 5 has been stored, so a refused cost that overwrote it would show as
    // a difference.
    const auto before = test::folderBytes(folder());
    struct Case {
        const char* typed;
        QString message;
    };
    const QString notANumber = QStringLiteral(" is not a valid number.");
    // The sum counts, not the cost alone. 21474836 is below the limit of 21474836.47, but the item
    // of 1.00 brings the total to 21474837.00, and so it is refused.
    for (const Case& c : {Case{"21474837", tooLargeText()}, Case{"21474836", tooLargeText()},
                          Case{"1e12", tooLargeText()}, Case{"1e30", tooLargeText()}, Case{"-1e30", tooLargeText()},
                          Case{"nan", QStringLiteral("nan") + notANumber}, Case{"inf", QStringLiteral("inf") + notANumber}}) {
        SCOPED_TRACE(c.typed);
        m_messages.clear();
        paste(form.creditsStep->editShippingCharge, QString::fromLatin1(c.typed));
        EXPECT_EQ(m_messages, std::vector<QString>{c.message});
        // The cost before it stays; a text that is no number empties the field.
        const QString kept = c.message == tooLargeText() ? QStringLiteral("5") : QString();
        EXPECT_EQ(form.creditsStep->editShippingCharge->text(), kept);
        EXPECT_EQ(form.Draft().shippingText, kept.toStdString());
    }
    EXPECT_EQ(test::folderBytes(folder()), before) << "[Shipping] UPS GROUND is not rewritten";

    // As with the other lists, choosing an entry from code needs the signal emitted by hand.
    form.creditsStep->comboDeposit->setCurrentIndex(0);
    emit form.creditsStep->comboDeposit->activated(0);
    for (const char* typed : {"21474837", "1e12", "1e30"}) {
        SCOPED_TRACE(typed);
        m_messages.clear();
        paste(form.creditsStep->editDepositValue, QString::fromLatin1(typed));
        // A deposit is entered with Return here, after the paste.
        QTest::keyClick(form.creditsStep->editDepositValue, Qt::Key_Return);
        EXPECT_EQ(m_messages.front(), tooLargeText());
        EXPECT_EQ(form.creditsStep->editDepositValue->text(), QStringLiteral("0.00"));
        // The field went back to 0.00, and the draft must agree that no deposit was taken.
        EXPECT_EQ(form.Draft().storedCredit(), 0.0);
    }
    m_messages.clear();
    // 21474835.47 and the item of 1.00 make 21474836.47, the limit itself, which is accepted.
    paste(form.creditsStep->editShippingCharge, QStringLiteral("21474835.47"));
    EXPECT_TRUE(m_messages.empty()) << "the largest total an invoice holds";
    EXPECT_EQ(form.Draft().shippingText, "21474835.47");
    EXPECT_TRUE(form.Draft().amountsFit());
}

TEST_F(MainFormTest, ALongCustomerFilePathIsNeverCut)
{
    // At 45 characters the name is longer than the 30 that the same box allows for a contact at
    // steps 3 and 4. The file name must outlive that limit.
    const QString longName = QStringLiteral("customers-of-the-whole-company-since-1998.bwc");
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    type(form.comboSelectFiles->lineEdit(), longName);
    form.btnNext->click();
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("new.bwp"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 3);
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("Carl Cole"));
    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, QStringLiteral("2 Bay Street"));
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 5);
    m_messages.clear();
    form.btnNew->click();
    EXPECT_TRUE(asked(QStringLiteral("All information for 20261217-1405-")))
        << "the discard question names the invoice before step 6";
    // New has led back to step 1, where the shared box shows the file name again, and whole.
    ASSERT_EQ(form.CurrentStep(), 1);
    EXPECT_EQ(form.comboSelectFiles->currentText(), longName);
    EXPECT_TRUE(form.btnNext->isEnabled());
}

TEST_F(MainFormTest, EachFieldTakesNoMoreThanItsRecordFilesAndSaysSo)
{
    TMainForm form;
    reachItemStep(form);
    // Each field with the number of characters it accepts.
    const std::vector<std::pair<QLineEdit*, int>> fields{
        {form.addItemsStep->editProductID, 15},
        {form.addItemsStep->editProductName, 50},
        {form.addItemsStep->editPONumber, 25},
        {form.userInfoStep->editInvoiceNumber, 25}, {form.userInfoStep->editStatement, 70}, {form.userInfoStep->editNotations, 255},
        {form.creditsStep->comboShipping->lineEdit(), 32}};
    for (const auto& [field, length] : fields) {
        EXPECT_EQ(field->maxLength(), length);
        field->setText(QString(length, QLatin1Char('x')));
        // Hides the hint of the field before, so the text found below was raised by this key.
        QToolTip::hideText();
        field->setFocus();
        // Puts the cursor at the end with nothing selected. With a selection the key would replace
        // text, and the full field would accept it.
        field->end(false);
        QTest::keyClick(field, Qt::Key_Y);
        EXPECT_EQ(field->text().size(), length);
        EXPECT_EQ(QToolTip::text(), FieldLimit::refusal(length)) << length;
    }
    form.addItemsStep->editProductID->clear();
    form.addItemsStep->editProductName->clear();
}

// A carrier picked from the list shows whole, up to the 32 characters an invoice keeps
// (a longer one is cut and said so); its cost is remembered under that name and offered
// again, and the invoice prints it whole.
TEST_F(MainFormTest, APickedCarrierShowsWholeAndItsCostIsOfferedAgain)
{
    const QString forty = QStringLiteral("INTERNATIONAL EXPRESS FREIGHT CARRIER CO");
    const QStringList carriers{QStringLiteral("CANADIAN POSTS"), QStringLiteral("UPS GROUND SAVE"),
                               QStringLiteral("USPS PRIORITY MAIL"), forty};
    std::vector<std::string> list{"PICKUP"};
    for (const QString& carrier : carriers)
        list.push_back(carrier.toStdString());
    // Written before the form is built, so the box is filled from this list.
    TextList::write("shipItms.txt", list);
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("1"), QStringLiteral("3"));
    for (int step = 5; step < 8; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 8);
    // Picks a carrier as a user does, which takes both the index and the signal. The ASSERT inside
    // leaves the lambda only, so the test goes on after a carrier that was not found.
    const auto pick = [&form](const QString& carrier) {
        const int index = form.creditsStep->comboShipping->findText(carrier);
        ASSERT_GE(index, 0) << carrier.toStdString();
        form.creditsStep->comboShipping->setCurrentIndex(index);
        emit form.creditsStep->comboShipping->textActivated(form.creditsStep->comboShipping->itemText(index));
    };
    for (const QString& carrier : carriers) {
        SCOPED_TRACE(carrier.toStdString());
        // The first three names are shorter than 32 characters and stay as they are. The fourth
        // has 40 and loses its last 8, which leaves "INTERNATIONAL EXPRESS FREIGHT CA".
        const QString kept = carrier.left(32);
        m_messages.clear();
        pick(carrier);
        EXPECT_EQ(form.creditsStep->comboShipping->currentText(), kept);
        EXPECT_EQ(m_messages.size(), carrier == forty ? 1u : 0u);
        if (carrier == forty) {
            EXPECT_EQ(m_messages.front(), QStringLiteral("An invoice keeps 32 characters of a carrier: this invoice "
                                                         "ships via \"INTERNATIONAL EXPRESS FREIGHT CA\"."));
        }
        type(form.creditsStep->editShippingCharge, QStringLiteral("9.50"));
        // The cost is stored under the shortened name, the one the box shows, so it is found again
        // when the long entry is picked.
        EXPECT_EQ(ini().readString("Shipping", kept.toStdString(), ""), "9.50");
        // PICKUP has no cost stored and sets the field to 0.00. The 9.50 that follows must then
        // come from the settings and cannot be left over in the field.
        pick(QStringLiteral("PICKUP"));
        EXPECT_EQ(form.creditsStep->editShippingCharge->text(), QStringLiteral("0.00"));
        pick(carrier);
        EXPECT_EQ(form.creditsStep->editShippingCharge->text(), QStringLiteral("9.50"));
    }
    pick(QStringLiteral("USPS PRIORITY MAIL"));
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);
    const std::string number = form.GetInvoiceNumber().toStdString();
    form.btnFinish->click();
    const QString printed = printedText();
    EXPECT_TRUE(printed.contains(QStringLiteral("USPS PRIORITY MAIL"))) << printed.toStdString();
    form.btnNew->click();
    const LogFile log = OpenLogFile("12-2026.bwl");
    ASSERT_EQ(log.count(), 1u);
    // The log record keeps 15 characters of the carrier, so "USPS PRIORITY MAIL" is filed as "USPS
    // PRIORITY M", while the paper above shows the whole name.
    EXPECT_EQ(log.read(0)->ShipVia, "USPS PRIORITY M");
    EXPECT_EQ(log.read(0)->ShippingCost, 9.5);
}

TEST_F(MainFormTest, TheNameBoxTakesAContactNameOnlyAtStepsThreeAndFour)
{
    TMainForm form;
    reachItemStep(form);
    form.btnBack->click();
    ASSERT_EQ(form.CurrentStep(), 4);
    // The limit of a contact's name applies while the box takes one.
    EXPECT_EQ(form.comboSelectFiles->lineEdit()->maxLength(), 30);
    form.btnBack->click();
    form.btnBack->click();
    ASSERT_EQ(form.CurrentStep(), 2);
    // Two steps back the same box takes a file path again, and the short limit must have been
    // lifted.
    EXPECT_GT(form.comboSelectFiles->lineEdit()->maxLength(), 1000);
}

TEST_F(MainFormTest, ALineDiscountIsNoChangeOfTheProduct)
{
    writeFixture();
    TMainForm form;
    openShopFiles(form);
    form.comboSelectFiles->setCurrentIndex(form.comboSelectFiles->findText(QStringLiteral("Bob Jones")));
    emit form.comboSelectFiles->activated(form.comboSelectFiles->currentIndex());
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 5);
    QComboBox* productList = form.addItemsStep->comboSelectProduct;
    // The product is chosen through the signal alone, which carries the index. The steps before
    // did the same for the customer.
    emit productList->activated(productList->findText(QStringLiteral("P-100")));
    type(form.addItemsStep->editTax2, QStringLiteral("10"));
    form.addItemsStep->chkboxDiscount->click();
    form.addItemsStep->btnAddItem->click();
    // The tick turns the 10 typed into -10 in the draft, so a discount is a second tax with a
    // minus sign.
    EXPECT_EQ(form.Draft().items.cell(1, LineItemGrid::Tax2), "-10");
    for (int step = 5; step < 10; ++step)
        form.btnNext->click();
    form.btnFinish->click();
    m_dialogs.clear();
    form.btnNew->click();
    // The product's own second tax is 0 and the line says -10. That difference belongs to this
    // invoice, so the product must not be offered as changed.
    EXPECT_FALSE(m_dialogs.contains(QStringLiteral("Changed Product Data"))) << m_dialogs.join(',').toStdString();
    const ProductFile products = OpenProductFile("shop.bwp");
    EXPECT_EQ(products.read(0)->Tax2, 0.0);
    EXPECT_EQ(products.count(), 2u);
}

TEST_F(MainFormTest, StepSixShowsALineDiscountAsTypedAndEveryValueWhole)
{
    TMainForm form;
    reachItemStep(form);
    type(form.addItemsStep->editProductID, QStringLiteral("W-1"));
    type(form.addItemsStep->editProductName, QStringLiteral("Widget"));
    // Three decimals in a long number, to show that the grid neither rounds a quantity nor cuts
    // it.
    type(form.addItemsStep->editQuantity, QStringLiteral("12500.125"));
    type(form.addItemsStep->editUnitCost, QStringLiteral("12.50"));
    type(form.addItemsStep->editTax2, QStringLiteral("10"));
    form.addItemsStep->chkboxDiscount->click();
    form.addItemsStep->btnAddItem->click();
    ASSERT_EQ(form.Draft().items.cell(1, LineItemGrid::Tax2), "-10") << "the record keeps the discount's sign";
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 6);
    screenshot(form, "step6-discount");
    // The grid counts its rows from 0 and the draft from 1, so grid row 0 shows draft row 1. The
    // minus sign is replaced by the word.
    EXPECT_EQ(form.itemListStep->StringGrid1->item(0, LineItemGrid::Tax2)->text(), QStringLiteral("Discount 10"));
    EXPECT_EQ(form.itemListStep->StringGrid1->item(0, LineItemGrid::Quantity)->text(), QStringLiteral("12500.125"));
    QStyleOptionViewItem option;
    // Takes over the grid's font and style, on which the width asked for below depends.
    option.initFrom(form.itemListStep->StringGrid1);
    for (int column = 0; column < LineItemGrid::ColumnCount; ++column) {
        const QModelIndex cell = form.itemListStep->StringGrid1->model()->index(0, column);
        // The delegate's size hint is the room the cell's text needs, so a column at least that
        // wide shows it whole.
        EXPECT_GE(form.itemListStep->StringGrid1->columnWidth(column),
                  form.itemListStep->StringGrid1->itemDelegate()->sizeHint(option, cell).width())
            << column;
    }
}

// While "Discount" is ticked the second tax's box says it takes the discount; step 6 marks
// a discounted line apart from a surcharge of the second tax, and the line comes back to
// the item fields as it was typed.
TEST_F(MainFormTest, ADiscountIsNamedWhereItIsTypedAndWhereItIsShown)
{
    // Written before the form is built, as the labels are made from the tax names.
    ini().writeString("Taxes", "Tax2Name", "Meals Tax");
    TMainForm form;
    reachItemStep(form);
    QLabel* tax2Label = form.addItemsStep->itemLabels[6];
    // The label has no room for "Meals Tax" and shortens it.
    EXPECT_EQ(tax2Label->text(), QStringLiteral("Meals... %"));
    EXPECT_FALSE(form.addItemsStep->chkboxDiscount->toolTip().isEmpty());
    type(form.addItemsStep->editProductID, QStringLiteral("D-1"));
    type(form.addItemsStep->editProductName, QStringLiteral("Discounted"));
    type(form.addItemsStep->editUnitCost, QStringLiteral("100"));
    form.addItemsStep->chkboxDiscount->click();
    EXPECT_EQ(tax2Label->text(), QStringLiteral("Discount %"));
    EXPECT_FALSE(form.addItemsStep->editTax2->toolTip().isEmpty());
    type(form.addItemsStep->editTax2, QStringLiteral("10"));
    form.addItemsStep->btnAddItem->click();
    form.addItemsStep->btnMoreItems->click();
    // The tick belongs to the item, and opening the next row clears it and brings the tax's own
    // name back.
    EXPECT_EQ(tax2Label->text(), QStringLiteral("Meals... %")) << "a new item starts without a discount";
    type(form.addItemsStep->editProductID, QStringLiteral("S-1"));
    type(form.addItemsStep->editProductName, QStringLiteral("Surcharged"));
    type(form.addItemsStep->editUnitCost, QStringLiteral("100"));
    type(form.addItemsStep->editTax2, QStringLiteral("2.5"));
    form.addItemsStep->btnAddItem->click();
    // Back at row 1, the stored -10 has to be split again into the 10 that was typed and a ticked
    // box.
    form.addItemsStep->btnPrevItem->click();
    EXPECT_TRUE(form.addItemsStep->chkboxDiscount->isChecked());
    EXPECT_EQ(form.addItemsStep->editTax2->text(), QStringLiteral("10"));
    EXPECT_EQ(tax2Label->text(), QStringLiteral("Discount %"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 6);
    EXPECT_EQ(form.itemListStep->StringGrid1->horizontalHeaderItem(LineItemGrid::Tax2)->text(), QStringLiteral("Meals... %"));
    EXPECT_EQ(form.itemListStep->StringGrid1->item(0, LineItemGrid::Tax2)->text(), QStringLiteral("Discount 10"));
    // A positive second tax is a surcharge and shows as a plain number, which sets it apart from
    // the row above.
    EXPECT_EQ(form.itemListStep->StringGrid1->item(1, LineItemGrid::Tax2)->text(), QStringLiteral("2.5"));
}

TEST_F(MainFormTest, EnteringTheFileNameAtStepOneShowsItsInstructions)
{
    // Turns on the instructions that the fixture turned off. The text they show lies in step1.txt,
    // one of the files in the test folder.
    ini().writeString("Default", "Instructions", "1");
    {
        std::ofstream text(folder() / "step1.txt", std::ios::binary);
        text << "Type the name of the customer file.";
    }
    TMainForm form;
    form.show();
    // Waits for the window to be active and not just visible, since a widget gets the focus only
    // in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Moves the focus away first, so the click below really enters the name box.
    form.btnOptions->setFocus();
    m_dialogs.clear();
    QTest::mouseClick(form.comboSelectFiles->lineEdit(), Qt::LeftButton);
    // The dialog may open after the click has returned, so the test waits for its title to be
    // noted.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs, QStringList{QStringLiteral("Step-by-Step Instructions")}, bexa::test::patienceMs);
    // The offscreen platform leaves the closed window the active one, where a window manager
    // hands activation back; until the form is active again no widget of it takes focus.
    form.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), bexa::test::patienceMs);
    form.btnBrowse->setFocus();
    // Shift+Tab from the Browse button goes back into the name box, so it is entered by keyboard
    // as well as by mouse.
    QTest::keyClick(form.btnBrowse, Qt::Key_Backtab);
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.size(), 2, bexa::test::patienceMs);
}

// Every hint stays on the screen the same 7500 ms, however long its text.
TEST_F(MainFormTest, HintsStayOnTheScreenSevenAndAHalfSeconds)
{
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QWidget* widget : std::initializer_list<QWidget*>{form.btnNext, form.comboSelectFiles, form.btnBrowse}) {
        ASSERT_FALSE(widget->toolTip().isEmpty());
        // The event is sent straight to the widget, which spares the wait for the mouse to rest on
        // it.
        QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(widget, &hint);
        // Qt's default of -1 makes the time depend on the length of the text. A fixed value must
        // therefore have been set on each widget by the time its hint shows.
        EXPECT_EQ(widget->toolTipDuration(), 7500) << widget->toolTip().toStdString();
    }
}

// From step 5 on the name box is a simple, greyed box with the name billed; steps 1 to 4
// have the drop-down box.
TEST_F(MainFormTest, TheNameBoxIsASimpleBoxFromStepFiveOn)
{
    TMainForm form;
    reachItemStep(form);
    EXPECT_FALSE(form.comboSelectFiles->isVisible());
    ASSERT_TRUE(form.simpleNameBox->isVisible());
    EXPECT_FALSE(form.simpleNameBox->isEnabled());
    EXPECT_EQ(form.simpleNameBox->text(), QStringLiteral("Carl Cole"));
    // The plain box lies exactly over the place of the drop-down box, so the window does not seem
    // to change when one takes over from the other.
    EXPECT_EQ(form.simpleNameBox->geometry(), form.comboSelectFiles->geometry());
    form.btnBack->click();
    ASSERT_EQ(form.CurrentStep(), 4);
    EXPECT_TRUE(form.comboSelectFiles->isVisible());
    EXPECT_TRUE(form.comboSelectFiles->isEnabled());
    EXPECT_FALSE(form.simpleNameBox->isVisible());
}

// An activation reads the lists before it applies the defaults: a default the options made
// of an entry they added is taken at once.
TEST_F(MainFormTest, DefaultsFromEntriesJustAddedToTheListsAreTaken)
{
    // Neither NET 60 nor COURIER is in the lists yet, so the form starts without them.
    TextList::write("dueItems.txt", {"DUE ON RECEIPT", "NET 30", "PAID", "NONE"});
    TextList::write("shipItms.txt", {"FEDERAL EXPRESS", "UPS GROUND"});
    TMainForm form;
    ASSERT_EQ(form.Draft().termsText(), "DUE ON RECEIPT");
    TextList::write("dueItems.txt", {"DUE ON RECEIPT", "NET 30", "NET 60", "PAID", "NONE"});
    TextList::write("shipItms.txt", {"FEDERAL EXPRESS", "UPS GROUND", "COURIER"});
    ini().writeString("DefaultValues", "DueItems", "NET 60");
    ini().writeString("DefaultValues", "ShipItems", "COURIER");
    // Called directly, so the test does not depend on the platform activating the window. If the
    // defaults were applied first, NET 60 would be looked up in the old list and not found.
    form.FormActivate();
    EXPECT_EQ(form.Draft().termsText(), "NET 60");
    EXPECT_EQ(form.invoiceTypeStep->rgroupInvoiceDue->itemText(form.invoiceTypeStep->rgroupInvoiceDue->ItemIndex()), QStringLiteral("NET 60"));
    EXPECT_EQ(form.creditsStep->comboShipping->currentText(), QStringLiteral("COURIER"));
    // The box's text could stand there without being an entry, so the list itself is checked too.
    EXPECT_GE(form.creditsStep->comboShipping->findText(QStringLiteral("COURIER")), 0);
}

// A type of the user's own as long as a log record keeps (50 characters) shows whole in
// the type group, beside the terms.
TEST_F(MainFormTest, ALongTypeOfTheUsersOwnShowsWhole)
{
    m_otherType = QStringLiteral("PRO FORMA INVOICE FOR CUSTOMS CLEARANCE AND EXPORT");
    ASSERT_EQ(m_otherType.size(), 50);
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("1"), QStringLiteral("3"));
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 7);
    // OTHER is the last of the document types, and its place is worked out because the list may
    // grow.
    const int other = static_cast<int>(form.Draft().documentTypes.size()) - 1;
    ASSERT_EQ(form.invoiceTypeStep->rgroupInvoiceType->itemText(other), QStringLiteral("OTHER"));
    // Opens the dialog for a type of one's own, which the fixture answers with m_otherType. The
    // new type then stands first in the group.
    emit form.invoiceTypeStep->rgroupInvoiceType->Click(other);
    ASSERT_EQ(form.invoiceTypeStep->rgroupInvoiceType->itemText(0), m_otherType);
    QApplication::processEvents();
    screenshot(form, "step7-long-type");
    QRadioButton* first = nullptr;
    for (QRadioButton* button : form.invoiceTypeStep->rgroupInvoiceType->findChildren<QRadioButton*>()) {
        // A long caption may be broken over lines in its button, so line breaks are read as spaces
        // before the comparison.
        if (QString(button->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) == m_otherType)
            first = button;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isChecked());
    // A button smaller than its size hint would cut its caption.
    EXPECT_GE(first->width(), first->sizeHint().width());
    EXPECT_GE(first->height(), first->sizeHint().height());
    // Converts the button's place to the panel's coordinates, so a button that reaches out of the
    // group or the panel is noticed.
    const QRect shown(first->mapTo(form.invoiceTypeStep->panelInvoiceType, QPoint(0, 0)), first->size());
    EXPECT_TRUE(form.invoiceTypeStep->panelInvoiceType->rect().contains(shown)) << shown.x() << "," << shown.width();
    // The type group may grow with its long entry, but not over the terms beside it.
    EXPECT_LE(form.invoiceTypeStep->rgroupInvoiceType->geometry().right(), form.invoiceTypeStep->rgroupInvoiceDue->geometry().left());
}

TEST_F(MainFormTest, GridHeadingsAreNotCut)
{
    TMainForm form;
    QHeaderView* header = form.itemListStep->StringGrid1->horizontalHeader();
    for (int column = 0; column < LineItemGrid::ColumnCount; ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
}

TEST_F(MainFormTest, TheContactQuestionComesOnlyForANameChangedAndKeepsATypedAddress)
{
    writeFixture();
    {
        // Adds a second Bob Jones with another address, so that his name alone no longer settles
        // which record is meant. The block closes the file before the form opens it.
        CustomerFile customers = OpenCustomerFile("shop.bwc");
        AppendCustomerRecord(customers, {"Bob Jones", "Jones West", "7 Elm Road"});
    }
    TMainForm form;
    openShopFiles(form);
    ASSERT_EQ(form.CurrentStep(), 3) << m_messages.back().toStdString();
    // Counts the dialogs that asked which of the two records to use, by the start of their title.
    const auto questions = [this] {
        return std::count_if(m_dialogs.begin(), m_dialogs.end(),
                             [](const QString& title) { return title.startsWith(QStringLiteral("There are 2")); });
    };
    form.comboSelectFiles->setCurrentIndex(form.comboSelectFiles->findText(QStringLiteral("Bob Jones")));
    emit form.comboSelectFiles->activated(form.comboSelectFiles->currentIndex());
    EXPECT_EQ(questions(), 1);
    form.Memo1->setFocus();
    // Goes to the end first, because entering the address selects it and the next key would
    // otherwise replace it all.
    form.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(form.Memo1, Qt::Key_Return);
    QTest::keyClicks(form.Memo1, QStringLiteral("Floor 3"));
    form.btnNext->click();
    form.btnBack->click();
    ASSERT_EQ(form.CurrentStep(), 3);
    EXPECT_TRUE(form.Memo1->toPlainText().endsWith(QStringLiteral("Floor 3")));
    // Leaving the field and picking the same entry again must neither ask once more nor load the
    // stored address over the typed one.
    emit form.comboSelectFiles->lineEdit()->editingFinished();
    emit form.comboSelectFiles->activated(form.comboSelectFiles->findText(QStringLiteral("Bob Jones")));
    EXPECT_EQ(questions(), 1) << "the name did not change";
    EXPECT_TRUE(form.Memo1->toPlainText().endsWith(QStringLiteral("Floor 3")));

    // Typing the whole name asks once, however often the field is left.
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("Ann Smith"));
    // Ann Smith was entered in between, so the name has really changed and the question may come a
    // second time. Return and the signal after it both finish the same name and must not add a
    // third.
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("Bob Jones"));
    QTest::keyClick(form.comboSelectFiles->lineEdit(), Qt::Key_Return);
    emit form.comboSelectFiles->lineEdit()->editingFinished();
    EXPECT_EQ(questions(), 2);
}

// Customer and product files kept by another person (0644) serve this user's steps, which
// only read them; at filing nothing is offered for them, the user is told why, and the
// invoice is filed.
TEST_F(MainFormTest, DataFilesThisUserMayOnlyReadServeTheStepsAndTheInvoiceIsFiled)
{
    writeFixture();
    namespace fs = std::filesystem;
    // Read for everyone, write for the owner alone.
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
        | fs::perms::others_read;
    for (const char* file : {"shop.bwc", "shop.bwp"})
        fs::permissions(folder() / file, readable);
    // The folder and the settings are shared for writing, as in an office.
    fs::permissions(folder(), fs::perms::all);
    fs::permissions(folder() / "bexawiz.ini", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec
                                                  & ~fs::perms::others_exec);
    // Kept to show afterwards that neither file was touched.
    const std::string customers = contents(folder() / "shop.bwc");
    const std::string products = contents(folder() / "shop.bwp");
    {
        // Declared before the form, so the form is also destroyed while this account is in force
        // and the old one returns last.
        const test::AnotherAccount other;
        // Where the switch has no effect, for instance because the account may still write the
        // file, the test would prove nothing and is skipped.
        if (test::writableToThisAccount(folder() / "shop.bwc"))
            GTEST_SKIP() << "no other account here: permissions do not stop writes";
        TMainForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwc"));
        form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 2) << (m_messages.empty() ? std::string() : m_messages.back().toStdString());
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwp"));
        form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 3) << (m_messages.empty() ? std::string() : m_messages.back().toStdString());
        EXPECT_EQ(form.comboSelectFiles->count(), 3);
        // Dora Diaz is not in shop.bwc, so filing would offer to store her address if the file
        // could be written.
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("Dora Diaz"));
        form.Memo1->setFocus();
        QTest::keyClicks(form.Memo1, QStringLiteral("4 Hill Road"));
        form.btnNext->click();
        form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 5);
        EXPECT_GE(form.addItemsStep->comboSelectProduct->findText(QStringLiteral("P-100")), 0);
        // The product W-1 is new as well, which gives the product file the same reason for an
        // offer.
        finishWithOneItem(form);
        m_messages.clear();
        m_dialogs.clear();
        form.btnNew->click();
        EXPECT_EQ(form.CurrentStep(), 1);
    }
    // Each message names the file and the data that was not stored, so the user knows what is
    // missing from it.
    EXPECT_TRUE(asked(QStringLiteral("\"shop.bwc\" may only be read here, so the address of Dora Diaz is not stored")));
    EXPECT_TRUE(asked(QStringLiteral("\"shop.bwp\" may only be read here, so the product data of W-1 is not stored")));
    EXPECT_FALSE(m_dialogs.contains(QStringLiteral("Added Customer Data"))) << m_dialogs.join(',').toStdString();
    EXPECT_FALSE(m_dialogs.contains(QStringLiteral("New Product Data"))) << m_dialogs.join(',').toStdString();
    // The log lies in the shared folder, so the invoice itself is filed although the two data
    // files stay as they were.
    EXPECT_EQ(OpenLogFile("12-2026.bwl").count(), 1u);
    EXPECT_EQ(contents(folder() / "shop.bwc"), customers);
    EXPECT_EQ(contents(folder() / "shop.bwp"), products);
}

TEST_F(MainFormTest, ACustomerFoundWithSearchIsNotFiledAgain)
{
    writeFixture();
    TMainForm form;
    openShopFiles(form);
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("Jo"));
    // The search finds Bob Jones by a part of his name in capitals, so case does not matter here.
    m_searchTerm = QStringLiteral("JONES");
    // At step 3 the Browse button searches the customers, and the fixture fills in and accepts the
    // search dialog.
    form.btnBrowse->click();
    EXPECT_EQ(form.comboSelectFiles->currentText(), QStringLiteral("Bob Jones"));
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 5);
    finishWithOneItem(form);
    m_dialogs.clear();
    form.btnNew->click();
    // Still three customers: neither the typed "Jo" nor the name found was taken for a new person.
    EXPECT_EQ(OpenCustomerFile("shop.bwc").count(), 3u) << m_dialogs.join(',').toStdString();
    EXPECT_FALSE(m_dialogs.contains(QStringLiteral("Changed Customer Data")));
}

TEST_F(MainFormTest, StepsThreeFiveAndSevenShowAPictureOfTheirOwn)
{
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Compares the pictures by their pixels, as two QImage objects are equal when their contents
    // are.
    const auto picture = [&form] { return form.Image1->pixmap().toImage(); };
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("new.bwc"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 2);
    const QImage step2 = picture();
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("new.bwp"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 3);
    EXPECT_NE(picture(), step2);
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("Carl Cole"));
    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, QStringLiteral("2 Bay Street"));
    form.btnNext->click();
    const QImage step4 = picture();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 5);
    EXPECT_NE(picture(), step4);
    const QImage step5 = picture();
    // Starts the picture timer by hand with 1 ms. Once it is inactive again it has fired, so the
    // comparison below sees the picture after it had its chance to change.
    form.Timer1->start(1);
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1->isActive(), bexa::test::patienceMs);
    EXPECT_EQ(picture(), step5) << "the timer changes only the first step's picture";
    addItem(form, QStringLiteral("W-1"), QStringLiteral("1"), QStringLiteral("3"));
    form.btnNext->click();
    const QImage step6 = picture();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 7);
    // Each picture is compared with the one just before it, as the claim is a change at steps 3, 5
    // and 7.
    EXPECT_NE(picture(), step6);
}

TEST_F(MainFormTest, TheNumberReminderComesOnceWithoutTakingTheClick)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("1"), QStringLiteral("3"));
    for (int step = 5; step < 9; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 9);
    const QString reminder = QStringLiteral("Your invoice numbering scheme must");
    const auto reminders = [&] {
        return std::count_if(m_messages.begin(), m_messages.end(),
                             [&](const QString& text) { return text.startsWith(reminder); });
    };
    m_messages.clear();
    form.userInfoStep->editInvoiceNumber->setFocus();
    form.userInfoStep->editInvoiceNumber->selectAll();
    // Deletes the selected text with one key, so the field becomes empty in a single step.
    QTest::keyClick(form.userInfoStep->editInvoiceNumber, Qt::Key_Backspace);
    EXPECT_EQ(m_messages.size(), 1u) << "emptying the number shows one box";
    // An empty number is not accepted, and the field shows the invoice's number again.
    EXPECT_EQ(form.userInfoStep->editInvoiceNumber->text(), form.GetInvoiceNumber());
    type(form.userInfoStep->editInvoiceNumber, QStringLiteral("X-1"));
    // A real mouse click, not click(), because it first moves the focus out of the number field. A
    // box raised by that change of focus could take the click away from the button.
    QTest::mouseClick(form.btnNext, Qt::LeftButton);
    EXPECT_EQ(form.CurrentStep(), 10) << "the click on Next goes through";
    // Waited for, since the reminder may come up after the click has been handled.
    QTRY_COMPARE_WITH_TIMEOUT(reminders(), 1, bexa::test::patienceMs);
    form.btnBack->click();
    type(form.userInfoStep->editInvoiceNumber, QStringLiteral("X-2"));
    QTest::mouseClick(form.btnNext, Qt::LeftButton);
    EXPECT_EQ(form.CurrentStep(), 10);
    QApplication::processEvents();
    // A second change of the number passes without another reminder, even after pending events
    // have run.
    EXPECT_EQ(reminders(), 1);
}

TEST_F(MainFormTest, TheItemStepHasItsArrowsHintAndTheWindowItsHelpMenu)
{
    TMainForm form;
    reachItemStep(form);
    EXPECT_EQ(form.addItemsStep->UpDown1->Min(), 0);
    EXPECT_EQ(form.addItemsStep->UpDown1->Max(), 32767);
    type(form.addItemsStep->editProductID, QStringLiteral("W-1"));
    type(form.addItemsStep->editProductName, QStringLiteral("Wheel"));
    // One click on the arrow has to reach the quantity field itself, which the next check reads.
    form.addItemsStep->UpDown1->btnUp->click();
    EXPECT_EQ(form.addItemsStep->editQuantity->text(), QStringLiteral("2"));
    EXPECT_TRUE(form.addItemsStep->btnAddItem->isEnabled());
    // The hint names the product typed and the invoice's number, neither of which is known when
    // the form is built, so the mouse is moved over the button before it is read.
    QTest::mouseMove(form.addItemsStep->btnAddItem);
    QApplication::processEvents();
    EXPECT_EQ(form.addItemsStep->btnAddItem->toolTip(),
              QStringLiteral("Add Wheel to invoice ") + form.GetInvoiceNumber() + QStringLiteral("."));
    EXPECT_EQ(form.contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_FALSE(form.actions().isEmpty());
    EXPECT_EQ(form.actions().front()->text(), QStringLiteral("&Help"));
}

TEST_F(MainFormTest, EnteringTheAddressSelectsIt)
{
    TMainForm form;
    reachItemStep(form);
    form.btnBack->click();
    ASSERT_EQ(form.CurrentStep(), 4);
    form.btnNext->setFocus();
    // A text edit receives the mouse on its viewport, so the click has to be aimed there.
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
    // The click itself puts the cursor down without a selection, so the selection is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(form.Memo1->textCursor().hasSelection(), bexa::test::patienceMs);
    // Only the lengths are compared, because selectedText() gives line breaks as paragraph
    // separators and toPlainText() gives them as newlines.
    EXPECT_EQ(form.Memo1->textCursor().selectedText().size(), form.Memo1->toPlainText().size());
}

TEST_F(MainFormTest, TheFileDialogAddsTheStepsExtension)
{
    for (const auto& [step, suffix] : {std::pair{1, "bwc"}, std::pair{2, "bwp"}}) {
        QFileDialog dialog;
        // Sets up a dialog that is not shown, so the settings can be checked without a user.
        DataFileStep::prepareFileDialog(dialog, step);
        // Qt adds the default suffix to a name typed without one, so a new file gets the extension
        // its step requires.
        EXPECT_EQ(dialog.defaultSuffix(), QLatin1String(suffix));
        EXPECT_TRUE(dialog.selectedNameFilter().contains(QLatin1String(suffix)));
        // Save mode accepts a name that does not exist yet, which is needed to start a new data
        // file.
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    }
}

TEST_F(MainFormTest, AWriteBackIsReportedByItsContact)
{
    TMainForm form;
    reachItemStep(form);
    finishWithOneItem(form);
    form.btnNew->click();
    EXPECT_TRUE(asked(QStringLiteral("Added new customer: Carl Cole")));
}

// The deposit date of step 8 reads as [Formats] Date, also after the options changed it.
TEST_F(MainFormTest, TheDepositDateFollowsTheDateFormat)
{
    // Set before the form is built, so the first check sees the format in use from the start.
    settings().setDateFormat("mmm dd, yyyy");
    TMainForm form;
    EXPECT_EQ(form.creditsStep->DateTimePicker1->text(), QStringLiteral("Dec 17, 2026"));
    settings().setDateFormat("dd.mm.yyyy");
    // New reads the format again, so a change in the options takes effect without a restart: the
    // same day now reads 17.12.2026.
    form.btnNew->click();
    EXPECT_EQ(form.creditsStep->DateTimePicker1->text(), QStringLiteral("17.12.2026"));
}

// Notes the progress windows shown and the cursor at that moment.
class ProgressWatcher : public QObject {
public:
    // A filter on the application sees the events of the windows the wizard creates for itself,
    // which a test has no pointer to. The destructor takes it off again, or events would go to a
    // destroyed watcher.
    ProgressWatcher() { QApplication::instance()->installEventFilter(this); }
    ~ProgressWatcher() override { QApplication::instance()->removeEventFilter(this); }

    QStringList texts;
    // Tells whether the wait cursor was set when the first progress window came up.
    bool hourglass = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window is looked at as it is being shown, because it is gone again by the time
        // Finish returns.
        if (event->type() == QEvent::Show) {
            if (auto* window = qobject_cast<TProgressForm*>(watched)) {
                // Checked before the text is added below, so the cursor is read for the first
                // window only.
                if (texts.isEmpty())
                    hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                texts << window->ProgressLabel()->text();
            }
        }
        // Passes the event on, so watching changes nothing in how the windows behave.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(MainFormTest, TheInvoiceFormIsFilledUnderTheProgressWindowAndTheHourglass)
{
    TMainForm form;
    reachItemStep(form);
    // Created after the item step has been reached, so the texts noted come from finishing the
    // invoice.
    ProgressWatcher watcher;
    finishWithOneItem(form);
    ASSERT_FALSE(watcher.texts.isEmpty());
    EXPECT_EQ(watcher.texts.front(), QStringLiteral("Carl Cole Invoice..."));
    EXPECT_TRUE(watcher.hourglass);
    // The wait cursor must be taken back as often as it was set, or the application would keep it
    // after the print.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace bexa
