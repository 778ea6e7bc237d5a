/*
 * Plays one business's first month as a single test through the windows of the installer, toolbar,
 * data editor, wizard, mailer and viewer. The steps share one scratch program folder and build on
 * the files that earlier steps left, so their order is fixed. Input comes from business.json, and
 * the amounts to compare with come from a Python checker that reports on the logs as JSON. A modal
 * dialog blocks the step that opened it, so a timer looks for one and passes it to the answer
 * function that the step installed beforehand; a dialog that no answer accepts fails the test.
 */
#include "bench/LocalSmtpServer.h"
#include "dataeditor/TDataEditorForm.h"
#include "invoice/InvoicePreviewWindow.h"
#include "invoice/TInvoiceForm.h"
#include "logs/payment/TInvoiceStatusForm.h"
#include "mailer/TBexaMailerMainForm.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/XdgFolders.h"
#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "records/SystemIni.h"
#include "report/ReportPrinter.h"
#include "setup/SetupWizard.h"
#include "setup/SuiteInstaller.h"
#include "tests/CupsTestServer.h"
#include "tests/Patience.h"
#include "tests/TestCaseFolder.h"
#include "toolbar/TBexaToolBar.h"
#include "toolbar/TInitializeForm.h"
#include "viewer/TViewerForm.h"
#include "widgets/TSearchForm.h"
#include "widgets/TTransparentButton.h"
#include "wizard/TInstructForm.h"
#include "wizard/TMainForm.h"
#include "wizard/TNewDataForm.h"
#include "wizard/TSaveForm.h"
#include "wizard/TSelectPreviewDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace bexa {
namespace {

namespace fs = std::filesystem;

QString source(const QString& path)
{
    return QString::fromUtf8(std::getenv("BEXA_SOURCE_DIR")) + QLatin1Char('/') + path;
}

QString qs(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A missing or malformed file gives an empty object, whose lookups all yield empty values.
QJsonObject business()
{
    QFile file(source(QStringLiteral("tests/journey/business.json")));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Entries keep their order, and the steps pick them by position, so the order inside the arrays of
// business.json matters. A value that is not an array gives an empty list.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// Types as a user does: the field's text replaced key by key, then the field left.
void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // An empty field has nothing selected, so no Backspace is sent to it.
    if (edit->hasSelectedText())
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Emitted by hand, because the line edit itself sends this signal on Return or when it loses
    // the focus, and neither has happened here.
    emit edit->editingFinished();
}

// The screenshots the journey leaves in the build folder (scripts/docs_screenshots.sh
// copies them into docs/).
QString screenshot(const QString& name)
{
    return QString::fromUtf8(std::getenv("BEXA_BINARY_DIR")) + QLatin1Char('/') + name;
}

// The layout option keeps text that stands side by side on the page on one line, and the final
// dash sends the result to standard output. If the tool cannot run, the text is empty and the
// callers' searches in it fail.
QString pdfText(const fs::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), qs(pdf), QStringLiteral("-")});
    process.waitForFinished(bexa::test::patienceMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One business's first month, from the installation to the next month's recurring
// invoice, through the programs' own windows in one program folder. Each step leaves the
// files the next one starts from, so the steps run in order in one test.
class Journey : public ::testing::Test {
protected:
    void SetUp() override
    {
        cupsServer = test::CupsTestServer::instance();
        if (!cupsServer)
            GTEST_SKIP() << "cupsd cannot start here: " << test::CupsTestServer::startFailure();
        // The server outlives a single test, so jobs and output left by an earlier one are cleared
        // before this one prints.
        cupsServer->reset();
        // A user of their own: home, settings and menus in the scratch folder.
        for (const auto& [name, path] : {std::pair{"HOME", home}, std::pair{"XDG_CONFIG_HOME", home / ".config"},
                                         std::pair{"XDG_DATA_HOME", home / ".local/share"}}) {
            // The variables are set for the whole process, so the child processes started later
            // inherit them too.
            fs::create_directories(path);
            ::setenv(name, path.c_str(), 1);
        }
        LocaleInfo::setCurrent(LocaleInfo::us());
        // The steps look for the month's log under the name 12-2026.bwl, which goes with this
        // date. The last step moves the clock to January and expects 01-2027.bwl.
        pinClock(2026, 12, 10, 9, 0);
        // This program does nothing and exits with 0, so it stands in for whatever would be
        // opened.
        Launcher::setOpenerForTesting(QStringLiteral("/bin/true"));
        // Message boxes are answered here and not by answerModal(): Yes where it is offered,
        // otherwise Ok. Their texts are collected so that later steps can check what the user was
        // told.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages << MessageBoxPort::displayText(message.text);
            return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        // A dialog run modally spins its own event loop inside the call that opened it. The timer
        // keeps firing in that loop, which is how a dialog gets its answer while the step's own
        // code is waiting.
        QObject::connect(&modalWatch, &QTimer::timeout, [this] { answerModal(); });
        modalWatch.start(20);
        ReportPrinter::instance().setResolution(600);
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    }
    void TearDown() override
    {
        // The timer stops first. The hooks are shared by the whole process and the message
        // responder captures this fixture, so they are cleared before the fixture is destroyed.
        modalWatch.stop();
        InvoicePreviewWindow::setPrintDialogForTesting({});
        MessageBoxPort::setResponderForTesting({});
        Launcher::setOpenerForTesting({});
        Clock::setForTesting(std::nullopt);
    }

    static void pinClock(int year, int month, int day, int hour, int minute)
    {
        Clock::setForTesting(DateTime::encodeDate(year, month, day) + DateTime::encodeTime(hour, minute, 0));
    }

    // Runs the checker; its standard output, or nothing (and a failure) when it found faults.
    QByteArray check(const QStringList& arguments) const
    {
        QProcess python;
        python.start(QString::fromUtf8(std::getenv("BEXA_PYTHON")),
                     QStringList{source(QStringLiteral("tests/journey/journey_check.py"))} + arguments);
        // EXPECT is used because the ASSERT macros need a function returning void. The error
        // output goes into the failure text, and a failed run returns nothing for the caller to
        // parse.
        EXPECT_TRUE(python.waitForFinished(bexa::test::patienceMs));
        const QByteArray errors = python.readAllStandardError();
        EXPECT_EQ(python.exitCode(), 0) << arguments.join(' ').toStdString() << ":\n" << errors.toStdString();
        return python.exitCode() == 0 ? python.readAllStandardOutput() : QByteArray();
    }
    // The object maps each invoice number to its customer and amounts. When the checker fails the
    // object is empty, so the size checks and invoiceOf() report failures as well.
    QJsonObject logAmounts(const char* log) const
    {
        return QJsonDocument::fromJson(check({QStringLiteral("log"), qs(folder), QLatin1String(log)})).object();
    }
    // The number and the checker's amounts of the customer's invoice in a log.
    std::pair<QString, QJsonObject> invoiceOf(const QJsonObject& log, const QString& customer) const
    {
        // Keys are visited in sorted order and the first match is returned, so the steps count on
        // a customer having one invoice in the log.
        for (auto entry = log.begin(); entry != log.end(); ++entry)
            if (entry.value().toObject()[QStringLiteral("customer")].toString() == customer)
                return {entry.key(), entry.value().toObject()};
        ADD_FAILURE() << customer.toStdString() << " has no invoice in the log";
        // An empty number and empty amounts let the caller go on; the failure is already recorded.
        return {};
    }

    // The dialog answered by the step under way; one no step expects is closed and fails.
    void answerModal()
    {
        // Called every 20 ms; nearly every call finds no dialog and returns.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A true result means that the step recognised the dialog and dealt with it. False, or no
        // answer installed, goes on to the failure below.
        if (answer && answer(modal))
            return;
        ADD_FAILURE() << "unexpected dialog: " << modal->metaObject()->className() << " "
                      << modal->windowTitle().toStdString();
        // The unexpected dialog has to be ended, or the call that opened it would not return and
        // the test would hang.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    void installTheSuite();
    void setUpTheBusiness();
    void enterCustomersAndProducts();
    void writeTheInvoices();
    void writeInvoice(TMainForm& form, const QJsonObject& invoice, bool withScreenshot);
    void mailTheInvoices();
    void findAndPayInTheViewer();
    void transferTheRecurringInvoice();

    // Print dialogs choose this PDF file.
    static void printInto(const fs::path& pdf)
    {
        // The path is captured by value because the hook runs after this function has returned. It
        // stays installed until another hook replaces it.
        InvoicePreviewWindow::setPrintDialogForTesting([pdf](int) {
            InvoicePreviewWindow::PrintChoice choice;
            choice.fileName = qs(pdf);
            return std::optional(choice);
        });
    }
    // Answers the preview of a form by printing it.
    static bool printPreview(QWidget* modal)
    {
        // The preview window is looked up inside the invoice form, and both must be present.
        // Printing asks the dialog hook for its target, so printInto() has to come first.
        auto* preview = modal->findChild<InvoicePreviewWindow*>();
        if (!qobject_cast<TInvoiceForm*>(modal) || !preview)
            return false;
        preview->btnPrintClick();
        return true;
    }
    QString customerOfAddress(const QString& address) const
    {
        // A customer's last entry is the mail address. It is searched for inside the header text,
        // which may hold a name as well. Without a match the result is empty, and invoiceOf() then
        // reports the missing customer.
        for (const QJsonValue& customer : data[QStringLiteral("customers")].toArray())
            if (address.contains(strings(customer).last()))
                return strings(customer).first();
        return {};
    }

    // Declared before home and folder, whose initialisers use it; members are initialised in the
    // order of their declaration.
    test::TestCaseFolder scratch{"journey"};
    const fs::path home = scratch.path() / "home";
    // The name contains a space, so every path below it does too.
    const fs::path folder = scratch.path() / "BexaWiz 98";
    const QJsonObject data = business();
    test::CupsTestServer* cupsServer = nullptr;
    QStringList messages;
    // Replaced by each step before it triggers a dialog. While it is empty, any modal dialog
    // counts as unexpected.
    std::function<bool(QWidget*)> answer;
    QTimer modalWatch;
    testsupport::LaunchRecord launches;
};

void Journey::installTheSuite()
{
    SetupWizard wizard(SuiteInstaller::fromArchive(BEXA_SETUP_ARCHIVE),
                       {SystemIni::defaultFileName(),
                        SuiteInstaller::MenuFolders{XdgFolders::dataHome(), XdgFolders::configHome()}});
    wizard.show();
    wizard.next();
    // The page's check box is clicked before the wizard is asked to move on.
    wizard.currentPage()->findChild<QCheckBox*>()->click();
    wizard.next();
    wizard.next();
    // A wizard page can refuse next(), which leaves the wizard where it is. Checking the page here
    // shows that at the right place, before the following lines act on the wrong page.
    ASSERT_EQ(wizard.currentId(), SetupWizard::InstallType);
    wizard.next();
    ASSERT_EQ(wizard.currentId(), SetupWizard::Destination);
    wizard.folderEdit()->setText(qs(folder));
    wizard.next();
    // The wizard's own result text becomes the failure message, as it is the nearest account of
    // what went wrong.
    ASSERT_TRUE(wizard.installed()) << wizard.resultLabel()->text().toStdString();
    wizard.button(QWizard::FinishButton)->click();
    check({QStringLiteral("installed"), qs(folder), qs(XdgFolders::dataHome())});
    ProgramFolder::setForTesting(folder);
    // The mailer the wizard hands an invoice to records how it was started; its window is
    // driven here instead.
    fs::remove(folder / "bexamail");
    // copy_file fails when the target exists, hence the removal just before. The recorder's notes
    // are read again at the end of writeTheInvoices().
    fs::copy_file(testsupport::LaunchRecord::recorder().toStdString(), folder / "bexamail");
}

void Journey::setUpTheBusiness()
{
    const QStringList company = strings(data[QStringLiteral("company")]);
    QStringList shown;
    TBexaToolBar toolbar(0);
    // Takes the place of running the dialog, so the lambda must show it, fill it in and return its
    // result. Every dialog is noted in shown; those other than the setup form are rejected.
    toolbar.setModalRunnerForTesting([&](QDialog& dialog) {
        shown << QString::fromLatin1(dialog.metaObject()->className());
        auto* setup = qobject_cast<TInitializeForm*>(&dialog);
        if (!setup) {
            dialog.reject();
            return dialog.result();
        }
        setup->show();
        type(setup->editCompanyName, company[0]);
        for (std::size_t line = 0; line < setup->editAddress.size(); ++line)
            type(setup->editAddress[line], company[static_cast<int>(line) + 1]);
        setup->btnNext->click();
        type(setup->editTax1Name, data[QStringLiteral("tax1Name")].toString());
        type(setup->editTax2Name, data[QStringLiteral("tax2Name")].toString());
        // Passes over the remaining pages without filling them in, until Next is disabled.
        while (setup->btnNext->isEnabled())
            setup->btnNext->click();
        // The start-up password stays off.
        EXPECT_TRUE(setup->bbtnFinish->isEnabled());
        setup->bbtnFinish->click();
        return dialog.result();
    });
    toolbar.show();
    // The toolbar opens the setup from its event loop after it is shown, so the test has to let
    // events run until a dialog has been noted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, bexa::test::patienceMs));
    // Comparing the whole list also shows that no second dialog came up.
    EXPECT_EQ(shown, QStringList{QStringLiteral("bexa::TInitializeForm")});
    EXPECT_TRUE(messages.contains(TInitializeForm::pleaseSetupText)) << messages.join('|').toStdString();
    toolbar.close();
    check({QStringLiteral("setup"), qs(folder)});
}

void Journey::enterCustomersAndProducts()
{
    TDataEditorForm form;
    fs::path chosen;
    // Both questions read chosen by reference when they are asked, so it has to be set before each
    // click that opens or exports a file.
    form.setOpenQuestion([&](const QString&, const QString&, const fs::path&) { return std::optional(chosen); });
    form.setSaveQuestion([&](const QString&, const QString&, const fs::path&) { return std::optional(chosen); });
    form.show();

    chosen = folder / "customers.bwc";
    form.tbtnOpenFile->Click();
    for (const QJsonValue& customer : data[QStringLiteral("customers")].toArray()) {
        const QStringList lines = strings(customer);
        form.bbtnCustAdd->click();
        type(form.editCustomerName, lines[0]);
        form.Memo1->setFocus();
        for (const QString& line : lines.mid(1)) {
            // Return separates the lines, so the first one gets none: A, B and C are typed as A,
            // Return, B, Return, C. The test compares texts, so the data must not repeat the first
            // line further down.
            if (line != lines[1])
                QTest::keyClick(form.Memo1, Qt::Key_Return);
            QTest::keyClicks(form.Memo1, line);
        }
        form.bbtnCustSave->click();
    }
    // This ties the test to its data: three customers, of whom the record shown last is Cleo Dunn.
    EXPECT_EQ(form.statusRecord->text(), QStringLiteral("Cleo Dunn [3 of 3]"));
    chosen = folder / "customers.csv";
    form.ExportCSV->trigger();

    chosen = folder / "products.bwp";
    form.tbtnOpenFile->Click();
    for (const QJsonValue& product : data[QStringLiteral("products")].toArray()) {
        // The fields are taken by position: number, name, description, cost and the two taxes.
        const QStringList fields = strings(product);
        form.bbtnProdAdd->click();
        type(form.editProdNo, fields[0]);
        type(form.editProductName, fields[1]);
        type(form.editProductDesc, fields[2]);
        type(form.editUCost, fields[3]);
        type(form.editTax1, fields[4]);
        type(form.editTax2, fields[5]);
        form.bbtnProdSave->click();
    }
    chosen = folder / "products.csv";
    form.ExportCSV->trigger();
    for (const char* file : {"customers.bwc", "products.bwp"}) {
        // Swapping the extension turns customers.bwc into customers.csv, the same path that was
        // chosen for the export above.
        const fs::path csv = (folder / file).replace_extension(".csv");
        EXPECT_TRUE(messages.contains(qs(folder / file) + QStringLiteral(" exported to\n") + qs(csv) + '.'))
            << messages.join('|').toStdString();
    }
    form.close();
    check({QStringLiteral("data"), qs(folder)});
}

void Journey::writeInvoice(TMainForm& form, const QJsonObject& invoice, bool withScreenshot)
{
    const QString customer = invoice[QStringLiteral("customer")].toString();
    // The form is reused for all invoices, so each must find it back at the first step.
    ASSERT_EQ(form.CurrentStep(), 1);
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("customers.bwc"));
    form.btnNext->click();
    type(form.comboSelectFiles->lineEdit(), QStringLiteral("products.bwp"));
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 3);
    form.comboSelectFiles->setCurrentIndex(form.comboSelectFiles->findText(customer));
    // setCurrentIndex() does not emit activated, which Qt sends just for a user's choice, so the
    // signal is raised by hand. The draft check that follows shows that the choice was taken up.
    emit form.comboSelectFiles->activated(form.comboSelectFiles->currentIndex());
    EXPECT_EQ(form.Draft().customerName, customer.toStdString());
    form.btnNext->click();
    // Step 4 needs no input, so the second click leads from there to step 5.
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 5);
    bool first = true;
    for (const QJsonValue& value : invoice[QStringLiteral("items")].toArray()) {
        // An item is a product, a quantity and a third text that may be empty. When it is filled,
        // it replaces the second tax and the discount box is clicked as well.
        const QStringList item = strings(value);
        // The step starts out ready for one item, so More Items is pressed before each item but
        // the first.
        if (!first)
            form.addItemsStep->btnMoreItems->click();
        first = false;
        QComboBox* products = form.addItemsStep->comboSelectProduct;
        products->setCurrentIndex(products->findText(item[0]));
        emit products->activated(products->currentIndex());
        type(form.addItemsStep->editQuantity, item[1]);
        if (!item[2].isEmpty()) {
            type(form.addItemsStep->editTax2, item[2]);
            form.addItemsStep->chkboxDiscount->click();
        }
        form.addItemsStep->btnAddItem->click();
    }
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 6);
    if (withScreenshot) {
        // Lets pending paint and layout events run before the window is grabbed.
        QTest::qWait(50);
        EXPECT_TRUE(form.grab().save(screenshot(QStringLiteral("journey-wizard.png"))));
    }
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 7);
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 8);
    // Carrier and charge go together: without a carrier in the data, the shipping charge is left
    // alone.
    if (const QString carrier = invoice[QStringLiteral("shipVia")].toString(); !carrier.isEmpty()) {
        type(form.creditsStep->comboShipping->lineEdit(), carrier);
        type(form.creditsStep->editShippingCharge, invoice[QStringLiteral("shipping")].toString());
    }
    if (const QString credit = invoice[QStringLiteral("credit")].toString(); !credit.isEmpty()) {
        form.creditsStep->comboDeposit->setCurrentIndex(0);
        // As with the customer, the signal that a user's choice would send is raised by hand.
        emit form.creditsStep->comboDeposit->activated(0);
        type(form.creditsStep->editDepositValue, credit);
    }
    form.btnNext->click();
    form.btnNext->click();
    ASSERT_EQ(form.CurrentStep(), 10);

    const QString print = invoice[QStringLiteral("print")].toString();
    // Installed before Finish is clicked, since the dialogs come up during that click. It handles
    // the question whether to preview or print, and the preview that follows the first choice.
    answer = [print](QWidget* modal) {
        // An invoice left unprinted is looked at on screen before it is filed.
        if (auto* preview = qobject_cast<TInvoiceForm*>(modal)) {
            preview->reject();
            return true;
        }
        auto* finished = qobject_cast<TSelectPreviewDlg*>(modal);
        if (!finished)
            return false;
        (print == QStringLiteral("none") ? finished->radioPreview : finished->radioPrint)->setChecked(true);
        // The button is found by its text. Clicking it closes the dialog and lets the blocked
        // click on Finish go on.
        for (auto* button : finished->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                button->click();
        return true;
    };
    // An invoice marked queue goes to the test server's PDF queue, and any other that gets here
    // goes to the file bexawiz.prn. writeTheInvoices() reads both results back.
    InvoicePreviewWindow::setPrintDialogForTesting([this, print](int) {
        InvoicePreviewWindow::PrintChoice choice;
        if (print == QStringLiteral("queue"))
            choice.printerName = QString::fromLatin1(test::CupsTestServer::pdfQueue);
        else
            choice.fileName = qs(folder / "bexawiz.prn");
        return std::optional(choice);
    });
    form.btnFinish->click();
    QTest::qWait(50);

    const bool recurring = invoice[QStringLiteral("recurring")].toBool();
    // Replaces the first answer, for dialogs that appear after this function has returned, when
    // the caller starts the next invoice or closes the form. That is why recurring is captured by
    // value.
    answer = [recurring](QWidget* modal) {
        if (auto* save = qobject_cast<TSaveForm*>(modal)) {
            // The extra choice is made for the recurring invoice alone; its copy is later looked
            // up in monthly.bwl.
            if (recurring)
                save->RadioButton1->click();
            save->accept();
            return true;
        }
        // A discount is for this invoice only: the product keeps its record.
        if (auto* changed = qobject_cast<TNewDataForm*>(modal); changed && changed->windowTitle() == QStringLiteral("Changed Product Data")) {
            changed->reject();
            return true;
        }
        return false;
    };
}

void Journey::writeTheInvoices()
{
    // The first step's instructions, which the user asks not to see again.
    answer = [](QWidget* modal) {
        auto* instructions = qobject_cast<TInstructForm*>(modal);
        if (!instructions)
            return false;
        instructions->cbNoShow->setChecked(true);
        for (auto* button : instructions->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Close"))
                button->click();
        return true;
    };
    // Built after the answer is installed, because the instructions may come up as soon as the
    // form is shown.
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QJsonArray invoices = data[QStringLiteral("invoices")].toArray();
    for (int n = 0; n < invoices.size(); ++n) {
        SCOPED_TRACE(invoices[n].toObject()[QStringLiteral("customer")].toString().toStdString());
        // Each invoice gets its own time: 9:10 for the first, 9:20 for the second, 9:30 for the
        // third. The minutes stay below 60 for up to five invoices.
        pinClock(2026, 12, 10, 9, 10 * (n + 1));
        // An ASSERT inside the helper just leaves the helper, so this wrapper is needed to stop
        // here too. The first invoice is the one that leaves a screenshot.
        ASSERT_NO_FATAL_FAILURE(writeInvoice(form, invoices[n].toObject(), n == 0));
        // The next invoice files this one; closing files the last and hands it to the mailer.
        if (n + 1 < invoices.size())
            form.btnNew->click();
        else
            form.close();
    }
    // The last dialogs came while the form closed; from here on a dialog is unexpected again.
    answer = {};
    EXPECT_FALSE(form.isVisible());

    const QJsonObject month = logAmounts("12-2026.bwl");
    ASSERT_EQ(month.size(), invoices.size());
    const auto [queued, queuedAmounts] = invoiceOf(month, QStringLiteral("Ann Baker"));
    // The queue prints in another process, so its file is complete only after the job has ended.
    // Reading it earlier could find no file or half of one.
    ASSERT_TRUE(cupsServer->waitUntilIdle(test::CupsTestServer::pdfQueue, std::chrono::seconds(30)));
    const QString printed = pdfText(cupsServer->outputFile(test::CupsTestServer::pdfQueue));
    EXPECT_TRUE(printed.contains(queued)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("$") + queuedAmounts[QStringLiteral("due")].toString()))
        << queuedAmounts[QStringLiteral("due")].toString().toStdString() << " not in\n" << printed.toStdString();
    const auto [filed, filedAmounts] = invoiceOf(month, QStringLiteral("Bob Carver"));
    const QString file = pdfText(folder / "bexawiz.prn");
    const QString page = screenshot(QStringLiteral("journey-invoice"));
    // pdftoppm adds .png to the name by itself, and with -singlefile it adds no page number, so
    // the result is journey-invoice.png.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                          QStringLiteral("-singlefile"), qs(folder / "bexawiz.prn"), page}),
              0);
    EXPECT_TRUE(file.contains(filed)) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("$") + filedAmounts[QStringLiteral("due")].toString()))
        << filedAmounts[QStringLiteral("due")].toString().toStdString() << " not in\n" << file.toStdString();

    const QJsonObject recurring = logAmounts("monthly.bwl");
    const auto [handed, handedAmounts] = invoiceOf(recurring, QStringLiteral("Cleo Dunn"));
    // The recurring invoice is filed in two logs, and the checker must report the same customer
    // and amounts for both.
    EXPECT_EQ(handedAmounts, invoiceOf(month, QStringLiteral("Cleo Dunn")).second);
    // The recorder's first line is the folder it was started in, so this shows that the wizard
    // started the mailer in the program folder.
    EXPECT_EQ(launches.lines().value(0), QStringLiteral("cwd=") + qs(folder));
    const IniFile settings(folder / "bexawiz.ini");
    // The settings must name the invoice handed over, which is the number mailTheInvoices() reads
    // and expects the mailer to open.
    EXPECT_EQ(settings.readString("Last", "InvoiceNumber", ""), handed.toStdString());
}

void Journey::mailTheInvoices()
{
    const fs::path inbox = scratch.path() / "inbox";
    fs::create_directories(inbox);
    // The server runs on this machine and puts what it receives into inbox, so it has to be up
    // before the form gets its port. Port 0 means that it did not start.
    const std::uint16_t port = bench::StartLocalSmtpServer(std::getenv("BEXA_SOURCE_DIR"), inbox);
    ASSERT_NE(port, 0) << "aiosmtpd did not start";
    const QString company = strings(data[QStringLiteral("company")]).first();
    const QJsonObject month = logAmounts("12-2026.bwl");
    const QString handed = QString::fromStdString(IniFile(folder / "bexawiz.ini").readString("Last", "InvoiceNumber", ""));

    TBexaMailerMainForm form;
    form.MailServerTab->cboxSecurity->setCurrentText(QStringLiteral("None"));
    form.MailServerTab->editPort->setText(QString::number(port));
    form.MailServerTab->editSMTPServer->setText(QStringLiteral("127.0.0.1"));
    form.AddressEmailTab->editFromName->setText(company);
    // The company's fifth entry is its mail address, used here as the sender.
    form.AddressEmailTab->editFromEmailAddress->setText(strings(data[QStringLiteral("company")]).at(4));
    // The window opens the handed-over invoice by itself.
    form.show();
    // The invoice is loaded while events run, so the test waits until there is a body to send.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.bodyIsSendable(); }, bexa::test::patienceMs));
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->currentText(), handed);
    form.sendSelectedInvoiceClick();
    // Sending goes on after the click has returned. Looking into the inbox before it ends could
    // miss the mail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, bexa::test::patienceMs));
    ASSERT_TRUE(fs::exists(inbox / "1.eml")) << messages.join('|').toStdString();

    form.GetAllInvoices();
    // The list must offer exactly the month's invoices before the batch goes out to all of them.
    EXPECT_EQ(form.SelectInvoiceTab->cboxLoadedInvoice->count(), month.size());
    form.menuAllInvoicesClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isSending(); }, bexa::test::patienceMs));
    EXPECT_TRUE(messages.contains(QStringLiteral("Finished Batch Email Process."))) << messages.join('|').toStdString();
    form.close();

    const QJsonArray mails = QJsonDocument::fromJson(check({QStringLiteral("mail"), qs(inbox)})).array();
    // One mail for the invoice sent by itself and one for each in the batch: a month of three
    // invoices gives four mails. The customer of the handed-over invoice therefore gets two.
    ASSERT_EQ(mails.size(), 1 + month.size());
    EXPECT_EQ(mails[0].toObject()[QStringLiteral("subject")].toString(), QStringLiteral("Invoice ") + handed);
    for (const QJsonValue& value : mails) {
        const QJsonObject mail = value.toObject();
        const QString customer = customerOfAddress(mail[QStringLiteral("to")].toString());
        SCOPED_TRACE(customer.toStdString());
        // The recipient decides which invoice the mail must carry, so an invoice sent to the wrong
        // customer shows up in the subject or the amount.
        const auto [number, amounts] = invoiceOf(month, customer);
        EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Invoice ") + number);
        EXPECT_EQ(mail[QStringLiteral("due")].toString(), amounts[QStringLiteral("due")].toString());
    }
}

void Journey::findAndPayInTheViewer()
{
    const QJsonObject month = logAmounts("12-2026.bwl");
    TViewerForm form;
    form.show();
    form.OvcComboBoxEdit->setEditText(QStringLiteral("12-2026.bwl"));
    // Called by hand after the text is set, to make the viewer load the log that was named.
    form.OvcComboBoxReady();
    const auto listed = [&form] {
        QStringList numbers;
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            numbers << form.ComboBox1->itemText(i);
        return numbers;
    };
    const auto search = [&](const QString& term) {
        // The click below opens the search dialog and returns once it is closed, so the answer has
        // to be in place first. It takes the term by value because it stays installed after the
        // search.
        answer = [term](QWidget* modal) {
            auto* dialog = qobject_cast<TSearchForm*>(modal);
            if (!dialog)
                return false;
            dialog->Edit1->setText(term);
            dialog->Button1->click();
            return true;
        };
        form.btnInvoices->click();
        return listed();
    };
    for (auto entry = month.begin(); entry != month.end(); ++entry) {
        const QString customer = entry.value().toObject()[QStringLiteral("customer")].toString();
        SCOPED_TRACE(customer.toStdString());
        // The list must hold this invoice and no other, both for its number and for its customer's
        // name. That again needs customers with one invoice each.
        EXPECT_EQ(search(entry.key()), QStringList{entry.key()});
        EXPECT_EQ(search(customer), QStringList{entry.key()});
    }

    // The payment of one invoice, found by its customer.
    const QJsonObject payment = data[QStringLiteral("payment")].toObject();
    const QString payer = payment[QStringLiteral("customer")].toString();
    const auto [paid, before] = invoiceOf(month, payer);
    // Narrows the list to the invoice to be paid before the payment dialog is opened.
    ASSERT_EQ(search(payer), QStringList{paid});
    QString shownTotal;
    QString shownDue;
    // The updated invoice, shown when the payment is recorded, is printed.
    const fs::path updated = folder / "paid.prn";
    printInto(updated);
    // Two dialogs follow one another: the status form, which takes the payment, and the updated
    // invoice, which is left to printPreview(). The lambda refers to this function's locals, so it
    // must be replaced before they go; the digest part below does that.
    answer = [&](QWidget* modal) {
        auto* dialog = qobject_cast<TInvoiceStatusForm*>(modal);
        if (!dialog)
            return printPreview(modal);
        // Read before the payment is typed, so these are the amounts the dialog opened with.
        shownTotal = dialog->editOriginal->text();
        shownDue = dialog->editStillDue->text();
        type(dialog->editToApply, payment[QStringLiteral("amount")].toString());
        dialog->BitBtn1->click();
        return true;
    };
    form.EditInvoiceStatus1Click();
    EXPECT_EQ(shownTotal, before[QStringLiteral("total")].toString());
    EXPECT_EQ(shownDue, before[QStringLiteral("due")].toString());

    const QJsonObject after = logAmounts("12-2026.bwl");
    // A payment must leave every invoice's total alone, and it may change the amount due on the
    // paid invoice only.
    for (auto entry = month.begin(); entry != month.end(); ++entry) {
        const QJsonObject amounts = after[entry.key()].toObject();
        EXPECT_EQ(amounts[QStringLiteral("total")], entry.value().toObject()[QStringLiteral("total")]) << entry.key().toStdString();
        if (entry.key() != paid) {
            EXPECT_EQ(amounts[QStringLiteral("due")], entry.value().toObject()[QStringLiteral("due")])
                << entry.key().toStdString();
        }
    }
    // Comparing whole cents avoids comparing doubles: "1,234.50" loses its comma and becomes
    // 123450. Rounding is needed because 19.99 times 100 comes out just below 1999 and would
    // otherwise be cut to 1998.
    const auto cents = [](const QJsonValue& amount) { return qRound(amount.toString().remove(',').toDouble() * 100); };
    const QString reprint = pdfText(updated);
    EXPECT_TRUE(reprint.contains(paid)) << reprint.toStdString();
    EXPECT_TRUE(reprint.contains(QStringLiteral("$") + after[paid].toObject()[QStringLiteral("due")].toString()))
        << after[paid].toObject()[QStringLiteral("due")].toString().toStdString() << " not in\n" << reprint.toStdString();
    // The new amount due must be the old one less the payment: 100.00 due and 40.00 paid would
    // have to leave 60.00.
    EXPECT_EQ(cents(after[paid].toObject()[QStringLiteral("due")]),
              cents(before[QStringLiteral("due")]) - cents(payment[QStringLiteral("amount")]));

    // The digest of the whole month.
    form.btnAllInvoices->click();
    const fs::path digest = folder / "digest.prn";
    printInto(digest);
    // Installed before the digest is opened, together with a new target file, so the digest does
    // not overwrite the reprinted invoice.
    answer = printPreview;
    form.btnDigestClick(true);
    answer = {};
    const QString printed = pdfText(digest);
    int sales = 0;
    for (auto entry = after.begin(); entry != after.end(); ++entry)
        sales += cents(entry.value().toObject()[QStringLiteral("total")]);
    // The cents are padded to two digits and the dollars are not grouped: 123405 cents give
    // $1234.05.
    const QString salesText = QStringLiteral("Total SALES on Invoices: $%1.%2").arg(sales / 100).arg(sales % 100, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(printed.contains(salesText)) << salesText.toStdString() << " not in\n" << printed.toStdString();
    for (auto entry = after.begin(); entry != after.end(); ++entry) {
        EXPECT_TRUE(printed.contains(entry.key())) << entry.key().toStdString();
        EXPECT_TRUE(printed.contains(entry.value().toObject()[QStringLiteral("due")].toString()))
            << entry.key().toStdString() << " due " << entry.value().toObject()[QStringLiteral("due")].toString().toStdString()
            << " not in\n" << printed.toStdString();
    }
    form.close();
}

void Journey::transferTheRecurringInvoice()
{
    // Read before the transfer, to have the original number and amounts for the comparison at the
    // end.
    const auto [recurring, amounts] = invoiceOf(logAmounts("monthly.bwl"), QStringLiteral("Cleo Dunn"));
    // The clock moves on before the mailer is built, so the form works in January 2027 from the
    // start.
    pinClock(2027, 1, 10, 9, 0);
    TBexaMailerMainForm form;
    form.show();
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("monthly.bwl"));
    form.GetAllInvoices();
    // Selects by number, as the position in the list is not known; the change handler is then
    // called directly.
    form.SelectInvoiceTab->cboxLoadedInvoice->setCurrentIndex(form.SelectInvoiceTab->cboxLoadedInvoice->findText(recurring));
    form.cboxLoadedInvoiceChange(true);
    form.btnViewClick();
    form.menucopySelectedClick(true);
    form.close();

    const QJsonObject next = logAmounts("01-2027.bwl");
    // The new month's log must hold the transferred invoice and nothing else.
    ASSERT_EQ(next.size(), 1);
    const auto [number, transferred] = invoiceOf(next, QStringLiteral("Cleo Dunn"));
    // The copy gets a number of its own, while its total and its items must equal those of the
    // original.
    EXPECT_NE(number, recurring);
    EXPECT_EQ(transferred[QStringLiteral("total")], amounts[QStringLiteral("total")]);
    EXPECT_EQ(transferred[QStringLiteral("items")], amounts[QStringLiteral("items")]);
    EXPECT_TRUE(messages.contains(recurring + QStringLiteral(" copied to 01-2027.bwl as\nInvoice ") + number + '.'))
        << messages.join('|').toStdString();
}

TEST_F(Journey, OneBusinessFirstMonth)
{
    {
        // Each step has its own block so that its trace text ends with it. A fatal failure ends
        // the whole test, because the following steps would lack the files they start from.
        SCOPED_TRACE("the installer installs the suite and the toolbar sets the business up");
        ASSERT_NO_FATAL_FAILURE(installTheSuite());
        ASSERT_NO_FATAL_FAILURE(setUpTheBusiness());
    }
    {
        SCOPED_TRACE("the data editor takes the customers and products and exports them");
        ASSERT_NO_FATAL_FAILURE(enterCustomersAndProducts());
    }
    {
        SCOPED_TRACE("the wizard writes, prints and files the invoices");
        ASSERT_NO_FATAL_FAILURE(writeTheInvoices());
    }
    {
        SCOPED_TRACE("the mailer mails the handed-over invoice and the month's batch");
        ASSERT_NO_FATAL_FAILURE(mailTheInvoices());
    }
    {
        SCOPED_TRACE("the viewer finds each invoice, records a payment and prints the digest");
        ASSERT_NO_FATAL_FAILURE(findAndPayInTheViewer());
    }
    {
        SCOPED_TRACE("a month on, the mailer transfers the recurring invoice");
        ASSERT_NO_FATAL_FAILURE(transferTheRecurringInvoice());
    }
}

} // namespace
} // namespace bexa
