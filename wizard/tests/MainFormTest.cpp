#include "wizard/TMainForm.h"
#include "wizard/tests/WizardTestFolder.h"

#include "invoice/InvoicePreviewWindow.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/InvoiceAmounts.h"
#include "widgets/TRotate3DLabel.h"
#include "widgets/TWizardLink.h"
#include "wizard/TCustomerForm.h"
#include "wizard/TNewDataForm.h"
#include "wizard/TRadioGroup.h"
#include "wizard/TSaveForm.h"
#include "wizard/TSelectPreviewDlg.h"
#include "tests/FileSizeLimit.h"
#include "platform/gui/tests/SlotFailureCheck.h"
#include "tests/Patience.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace bexa {
namespace {

class MainFormTest : public testsupport::WizardTestFolder {
protected:
    void SetUp() override
    {
        WizardTestFolder::SetUp();
        ini().writeString("Default", "Instructions", "0");
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            m_messages.push_back(message.text);
            return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        // Answers the wizard's own modal dialogs as a user going straight on would.
        QObject::connect(&m_answerer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* finished = qobject_cast<TSelectPreviewDlg*>(modal)) {
                finished->radioPrint->setChecked(true);
                QMetaObject::invokeMethod(finished, [finished] {
                    for (auto* button : finished->findChildren<QPushButton*>())
                        if (button->text() == QStringLiteral("OK"))
                            button->click();
                });
            } else if (qobject_cast<TSaveForm*>(modal) || qobject_cast<TNewDataForm*>(modal)
                       || qobject_cast<TCustomerForm*>(modal)) {
                m_dialogs << modal->windowTitle();
                static_cast<QDialog*>(modal)->accept();
            }
        });
        m_answerer.start(20);
        InvoicePreviewWindow::setPrintDialogForTesting([this](int) {
            InvoicePreviewWindow::PrintChoice choice;
            choice.fileName = QString::fromStdString((folder() / "bexawiz.prn").string());
            return std::optional(choice);
        });
    }
    void TearDown() override
    {
        m_answerer.stop();
        MessageBoxPort::setResponderForTesting({});
        InvoicePreviewWindow::setPrintDialogForTesting({});
        WizardTestFolder::TearDown();
    }

    void writeFixture() const
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QString::fromUtf8(std::getenv("BEXA_SOURCE_DIR")) + QStringLiteral("/wizard/tests/wizard_fixture.py"),
                      QString::fromStdString(folder().string())});
        ASSERT_TRUE(python.waitForFinished(bexa::test::patienceMs));
        ASSERT_EQ(python.exitCode(), 0);
    }

    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    }

    void screenshot(TMainForm& form, const char* name) const
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            return;
        const std::filesystem::path shot = std::filesystem::path(std::getenv("BEXA_BINARY_DIR"))
            / (std::string("wizard-") + name + ".png");
        QTest::qWait(100);
        EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    }

    // From a new folder to the item step, with customer Carl Cole of Cole Co.
    void reachItemStep(TMainForm& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("new.bwc"));
        form.btnNext->click();
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("new.bwp"));
        form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 3);
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("Carl Cole"));
        form.Memo1->setFocus();
        QTest::keyClicks(form.Memo1, QStringLiteral("Cole Co"));
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QTest::keyClicks(form.Memo1, QStringLiteral("2 Bay Street"));
        form.btnNext->click();
        form.btnNext->click();
        ASSERT_EQ(form.CurrentStep(), 5);
    }

    static void addItem(TMainForm& form, const QString& id, const QString& quantity, const QString& unitCost)
    {
        type(form.editProductID, id);
        type(form.editProductName, QStringLiteral("Name of ") + id);
        type(form.editQuantity, quantity);
        type(form.editUnitCost, unitCost);
        form.btnAddItem->click();
    }

    std::vector<QString> m_messages;
    QStringList m_dialogs;

private:
    QTimer m_answerer;
};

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
    EXPECT_EQ(form.comboSelectFiles->count(), 3);

    // Typing "Ann" matches Ann Smith and Annie Hall: the later record's address shows.
    QLineEdit* name = form.comboSelectFiles->lineEdit();
    name->setFocus();
    for (const QChar key : QStringLiteral("Ann")) {
        QTest::keyClick(name, key.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("Hall Inc")));
    // The completion is shown selected; typing on refuses it.
    EXPECT_EQ(name->text(), QStringLiteral("Annie Hall"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("ie Hall"));
    for (const QChar key : QStringLiteral(" S")) {
        QTest::keyClick(name, key.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("Smith & Sons")));
    EXPECT_EQ(name->text(), QStringLiteral("Ann Smith"));
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(form.Draft().customerName, "Ann Smith");
    screenshot(form, "step3");
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 4);
    EXPECT_EQ(form.comboSelectFiles->currentText(), QStringLiteral("Ann Smith"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 5);
    EXPECT_TRUE(form.panelAddItems->isVisible());
    EXPECT_FALSE(form.Memo1->isVisible());
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_EQ(form.Draft().billToLines, form.Draft().customerLines);

    form.comboSelectProduct->setCurrentIndex(form.comboSelectProduct->findText(QStringLiteral("P-100")));
    emit form.comboSelectProduct->activated(form.comboSelectProduct->currentIndex());
    EXPECT_EQ(form.editProductName->text(), QStringLiteral("Widget"));
    EXPECT_EQ(form.editUnitCost->text(), QStringLiteral("12.5"));
    type(form.editQuantity, QStringLiteral("2"));
    form.btnAddItem->click();
    EXPECT_TRUE(form.btnNext->isEnabled());
    EXPECT_TRUE(form.btnMoreItems->isEnabled());
    screenshot(form, "step5");
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 6);
    EXPECT_TRUE(form.panelViewItems->isVisible());
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 7);
    EXPECT_EQ(form.rgroupInvoiceType->itemText(form.rgroupInvoiceType->ItemIndex()), QStringLiteral("INVOICE"));
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 9);
    const QString number = form.editInvoiceNumber->text();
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
    EXPECT_TRUE(std::filesystem::exists(folder() / "new.bwc"));
    type(form.editProductID, QStringLiteral("W-1"));
    type(form.editProductName, QStringLiteral("Wheel"));
    type(form.editQuantity, QStringLiteral("2"));
    type(form.editUnitCost, QStringLiteral("12.50"));
    type(form.editTax1, QStringLiteral("7"));
    form.btnAddItem->click();
    for (int step = 5; step < 10; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);
    const std::string number = form.GetInvoiceNumber().toStdString();
    form.btnFinish->click();
    ASSERT_TRUE(std::filesystem::exists(folder() / "bexawiz.prn"));
    form.btnNew->click();
    EXPECT_TRUE(m_dialogs.contains(QStringLiteral("Added Customer Data"))) << m_dialogs.join(',').toStdString();
    const LogFile log = OpenLogFile("12-2026.bwl");
    const ItemFile items = OpenItemFile("12-2026.bwi");
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.read(0)->InvoiceNumber, number);
    EXPECT_EQ(OpenCustomerFile("new.bwc").count(), 1u);
    EXPECT_EQ(OpenProductFile("new.bwp").count(), 1u);
    const Money total = InvoiceTotal(log, items, number);
    EXPECT_EQ(total, Money(26.75L));

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QString::fromStdString((folder() / "bexawiz.prn").string()),
                                                  QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(bexa::test::patienceMs));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("26.75"))) << text.toStdString();
    EXPECT_EQ(form.CurrentStep(), 1);
}

TEST_F(MainFormTest, CancelAddItemTakesTheNewRowAwayFromTheItemFieldsMenu)
{
    TMainForm form;
    reachItemStep(form);
    for (QWidget* field : std::initializer_list<QWidget*>{form.editProductID, form.editProductName,
                                                          form.editPONumber, form.comboSelectProduct}) {
        EXPECT_EQ(field->contextMenuPolicy(), Qt::ActionsContextMenu);
        EXPECT_TRUE(field->actions().contains(form.CancelAddItem1));
    }
    EXPECT_FALSE(form.CancelAddItem1->isEnabled());
    for (QPushButton* button : {form.btnAddItem, form.btnMoreItems, form.btnPrevItem, form.btnNextItem})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString() << " on an empty new invoice";
    addItem(form, QStringLiteral("W-1"), QStringLiteral("2"), QStringLiteral("12.50"));
    EXPECT_FALSE(form.CancelAddItem1->isEnabled());
    form.btnMoreItems->click();
    EXPECT_TRUE(form.CancelAddItem1->isEnabled());
    EXPECT_EQ(form.Draft().items.itemCount(), 2);
    EXPECT_FALSE(form.btnNext->isEnabled());
    type(form.editProductID, QStringLiteral("half typed"));
    form.CancelAddItem1->trigger();
    EXPECT_EQ(form.Draft().items.itemCount(), 1);
    EXPECT_EQ(form.editProductID->text(), QStringLiteral("W-1"));
    EXPECT_EQ(form.editQuantity->text(), QStringLiteral("2"));
    EXPECT_FALSE(form.CancelAddItem1->isEnabled());
    EXPECT_TRUE(form.btnMoreItems->isEnabled());
    EXPECT_TRUE(form.btnNext->isEnabled());
}

TEST_F(MainFormTest, NewWhileAnItemIsBeingAddedStartsWithoutTheUnfinishedRow)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("W-1"), QStringLiteral("2"), QStringLiteral("12.50"));
    form.btnMoreItems->click();
    form.btnNew->click();
    ASSERT_EQ(form.CurrentStep(), 1);
    EXPECT_FALSE(form.CancelAddItem1->isEnabled());
    reachItemStep(form);
    addItem(form, QStringLiteral("W-2"), QStringLiteral("1"), QStringLiteral("3"));
    EXPECT_TRUE(form.btnNext->isEnabled()) << "the new invoice's first item is added";
}

TEST_F(MainFormTest, FinishRefusesAnInvoiceTooLargeToPrintAndFile)
{
    TMainForm form;
    reachItemStep(form);
    addItem(form, QStringLiteral("WC-9"), QStringLiteral("99999999999"), QStringLiteral("1000"));
    for (int step = 5; step < 10; ++step)
        form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);
    m_messages.clear();
    form.btnFinish->click();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages.front().startsWith(QStringLiteral("The amounts of this invoice are too large")));
    EXPECT_FALSE(form.Draft().finished) << "an invoice that cannot be printed is not offered for filing";
    EXPECT_FALSE(std::filesystem::exists(folder() / "bexawiz.prn"));
}

TEST_F(MainFormTest, LongCaptionsFitTheirRotatedLabels)
{
    ini().writeString("Defaults", "NewStatement", "New Purchase Order");
    ini().writeString("DefaultValues", "InvoiceType", "PURCHASE ORDER");
    TMainForm form;
    const auto fits = [](const TRotate3DLabel* label) {
        return QFontMetrics(label->font()).horizontalAdvance(label->Caption()) <= label->width();
    };
    EXPECT_LE(form.Rotate3DLabelNewInvoice->font().pointSize(), 12);
    EXPECT_TRUE(fits(form.Rotate3DLabelNewInvoice));
    EXPECT_EQ(form.Rotate3DLabelInvoiceFinished->Caption(), QStringLiteral("PURCHASE ORDER Completed..."));
    EXPECT_TRUE(fits(form.Rotate3DLabelInvoiceFinished));
}

TEST_F(MainFormTest, TheSideTextShowsItsFirstLinesAsAHintAndLightensNearItsRightEdge)
{
    {
        std::ofstream side(folder() / "inv01.txt", std::ios::binary);
        side << "one\r\ntwo\r\nthree";
    }
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* text = form.RichEdit1->viewport();
    EXPECT_EQ(text->backgroundRole(), QPalette::Button);
    QTest::mouseMove(text, QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_EQ(form.RichEdit1->toolTip(), QStringLiteral("\n\rone\n\rtwo\n\rthree\n\r\n\r"
                                                        "Once this has been done, click\n\r"
                                                        "the 'Next >' button to proceed to\n\r"));
    EXPECT_EQ(text->backgroundRole(), QPalette::Button);
    QTest::mouseMove(text, QPoint(text->width() - 5, 10));
    QApplication::processEvents();
    EXPECT_EQ(text->backgroundRole(), QPalette::Base);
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
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwc"));
        form.btnNext->click();
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("shop.bwp"));
        form.btnNext->click();
        type(form.comboSelectFiles->lineEdit(), QStringLiteral("Ann Smith"));
        form.btnNext->click();
        form.btnNext->click();
    }
    EXPECT_EQ(form.CurrentStep(), 5);
    EXPECT_TRUE(std::any_of(m_messages.begin(), m_messages.end(), [](const QString& message) {
        return message.startsWith(SettingsWriteGuard::failedText);
    }));
}

TEST_F(MainFormTest, AFolderThatTakesNoWritesIsReportedAndTheWizardStartsWithItsLists)
{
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
    const std::vector<std::string>& terms = form->Draft().terms;
    EXPECT_NE(std::find(terms.begin(), terms.end(), "DUE ON RECEIPT"), terms.end());
}


TEST_F(MainFormTest, AHandlerThatFailsIsShownAndTheWizardStays)
{
    TMainForm form;
    testsupport::expectSlotFailureIsShownAndWindowStays(form, *form.btnFinish, &QPushButton::clicked);
}

} // namespace
} // namespace bexa
