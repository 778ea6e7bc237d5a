/*
 * Drives the data editor window through its own buttons, menus and fields, and checks what it
 * shows, which messages the user gets and what ends up in the files. The fixture works in a
 * temporary folder and replaces the dialogs by callbacks: message boxes are recorded and answered,
 * and the Open and password dialogs return values the test has set. A typical test writes a data
 * file, makes a form, opens the file and then reads the form, the messages and a dump of the file.
 * Messages add up within a test, so their index is the order in which they were shown.
 */
#include "dataeditor/TDataEditorForm.h"
#include "dataeditor/TLabelForm.h"
#include "dataeditor/TOldPasswordForm.h"
#include "dataeditor/TProductForm.h"

#include "dataeditor/tests/DataFixture.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/PasswordVerifier.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/MessageBoxPort.h"
#include "report/TReportWorks.h"
#include "widgets/TTransparentButton.h"
#include "platform/gui/tests/NoticesInstalled.h"
#include "platform/gui/tests/SlotFailureCheck.h"
#include "dataeditor/RecordEditor.h"
#include "platform/core/SyncFolder.h"
#include "platform/core/WriteCallSeam.h"
#include "records/Money.h"
#include "tests/AnotherAccount.h"
#include "tests/FileSizeLimit.h"
#include "tests/FolderBytes.h"
#include "tests/Patience.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa {
namespace {

using test::dumpDataFile;
using test::writeDataFile;

// The callbacks given to the form and to MessageBoxPort reach this object through a captured this,
// so a form must not outlive the fixture. The tests keep their forms as locals, which are gone
// before the destructor runs.
class TDataEditorFormTest : public ::testing::Test {
protected:
    TDataEditorFormTest()
    {
        // Locale, program folder and message responder are set through static calls and not on a
        // form, so they are set afresh for each test and before a form exists. The settings file
        // is removed as well, since a verifier left in it would make Open ask for a password.
        LocaleInfo::setCurrent(LocaleInfo::us());
        ProgramFolder::setForTesting(folder.path());
        std::filesystem::remove(SystemIni::defaultFileName());
        // The answer is read when a message comes up, so a test can change it between two steps on
        // the same form.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages << MessageBoxPort::displayText(message.text);
            return answer;
        });
    }
    ~TDataEditorFormTest() override
    {
        // The responder holds a pointer to this fixture, so it is taken out before the fixture is
        // gone.
        MessageBoxPort::setResponderForTesting({});
        std::filesystem::remove(SystemIni::defaultFileName());
    }

    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }

    // A window whose Open dialog chooses the given file and whose password dialog is
    // answered with password, counting how often it is asked.
    std::unique_ptr<TDataEditorForm> makeForm()
    {
        // Both callbacks read the fixture's members when they are called and not now, so a test
        // may set chosen or password after the form is made.
        auto form = std::make_unique<TDataEditorForm>();
        form->setOpenQuestion([this](const QString&, const QString&, const std::filesystem::path&) {
            return chosen;
        });
        form->setPasswordQuestion([this](QWidget*) {
            ++passwordAsked;
            return password;
        });
        return form;
    }
    // Goes through the toolbar button, so the whole path a user takes is run. The file need not
    // exist: a missing name leads to the question whether to create it, which the default answer
    // Yes accepts.
    void open(TDataEditorForm& form, const std::string& name)
    {
        chosen = file(name);
        form.tbtnOpenFile->Click();
    }
    // Takes the verifier and not the password; callers get it from PasswordVerifier::make. The
    // folder is created first because writing the settings file does not have to find it there.
    void storeVerifier(const std::string& verifier)
    {
        std::filesystem::create_directories(SystemIni::defaultFileName().parent_path());
        IniFile(SystemIni::defaultFileName()).writeString("BWiz", "Password", verifier);
    }
    // Needs BEXA_BINARY_DIR to name a folder that can be written to: a picture that cannot be
    // saved fails the test. The name must differ between calls, or a later picture replaces an
    // earlier one.
    void screenshot(QWidget& form, const char* name)
    {
        const QString path = QString::fromUtf8(std::getenv("BEXA_BINARY_DIR")) + "/dataeditor-"
                             + name + ".png";
        EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
    }

    test::TestCaseFolder folder{"dataeditor-window"};
    // What the replaced Open dialog returns; open() fills it, and a test that triggers a menu
    // entry needing a file sets it directly.
    std::optional<std::filesystem::path> chosen;
    QString password;
    int passwordAsked = 0;
    // The texts as displayed, oldest first. Tests that check several steps either clear the list
    // or count on from the earlier messages.
    QStringList messages;
    // Given to each message box until a test changes it, so questions are accepted by default.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

TEST_F(TDataEditorFormTest, StartsWithNoFileAndTheFileToolsDisabled)
{
    // Nothing is opened here, so what is checked is the state the form has straight after it is
    // made.
    auto form = makeForm();
    EXPECT_EQ(form->windowTitle(), TDataEditorForm::caption);
    EXPECT_EQ(form->panels->currentWidget(), form->pnlNone);
    EXPECT_EQ(form->statusFile->text(), TDataEditorForm::noFileText);
    EXPECT_FALSE(form->tbtnSearch->isEnabled());
    EXPECT_FALSE(form->tbtnBackup->isEnabled());
    EXPECT_FALSE(form->tbtnPrint->isEnabled());
    screenshot(*form, "start");
}

TEST_F(TDataEditorFormTest, OpensACustomerFileOnItsFirstRecordAndBrowses)
{
    // A customer has seven fields, the name and six lines; fields left out here are stored empty.
    writeDataFile(file("Clients.BWC"), R"([["Ann Smith","Acme","1 Main St","","","","Springfield"],["Bob Jones"],["Cy"]])");
    auto form = makeForm();
    open(*form, "Clients.BWC");
    EXPECT_EQ(form->panels->currentWidget(), form->pnlCustomer);
    EXPECT_EQ(form->statusFile->text(), QString::fromStdString(file("Clients.BWC").string())) << "the real path";
    EXPECT_EQ(form->statusRecord->text(), "Ann Smith [1 of 3]");
    form->show();
    // The widths are only settled once the shown window has handled its events; before that the
    // comparison below would say nothing about what the user sees.
    QApplication::processEvents();
    EXPECT_GE(form->statusRecord->width(), form->statusRecord->sizeHint().width()) << "the name shows whole";
    // The memo holds the six fields after the name, one to a line. The three empty ones stay as
    // blank lines, so that Springfield keeps its place on the sixth line.
    EXPECT_EQ(form->Memo1->toPlainText(), "Acme\n1 Main St\n\n\n\nSpringfield");
    EXPECT_FALSE(form->bbtnCustPrev->isEnabled());
    EXPECT_TRUE(form->bbtnEditCustomer->isEnabled());
    form->bbtnCustNext->click();
    EXPECT_EQ(form->statusRecord->text(), "Bob Jones [2 of 3]");
    form->bbtnCustLast->click();
    EXPECT_FALSE(form->bbtnCustNext->isEnabled());
    EXPECT_TRUE(form->bbtnCustFirst->isEnabled());
    screenshot(*form, "customers");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(TDataEditorFormTest, AddingDisablesNavigationAndTheFileToolsUntilSaved)
{
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    auto form = makeForm();
    open(*form, "a.bwc");
    form->bbtnCustAdd->click();
    EXPECT_EQ(form->editCustomerName->text(), "");
    // The element type is spelled out because the list mixes different button classes, from which
    // no common type could be deduced.
    for (QWidget* off : std::initializer_list<QWidget*>{form->bbtnCustFirst, form->bbtnCustNext,
                                                         form->bbtnCustAdd, form->bbtnCustDelete,
                                                         form->tbtnSearch, form->tbtnBackup})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    QTest::keyClicks(form->editCustomerName, "Bob Jones");
    // Eight lines are typed but a record has room for six after the name: "Jones Co" and 1 to 5
    // are stored, 6 and 7 are dropped.
    form->Memo1->setPlainText("Jones Co\n1\n2\n3\n4\n5\n6\n7");
    form->bbtnCustSave->click();
    EXPECT_EQ(form->statusRecord->text(), "Bob Jones [2 of 2]");
    EXPECT_TRUE(form->tbtnSearch->isEnabled());
    EXPECT_EQ(dumpDataFile(file("a.bwc")),
              R"([["Ann", "", "", "", "", "", ""], ["Bob Jones", "Jones Co", "1", "2", "3", "4", "5"]])");
}

TEST_F(TDataEditorFormTest, LettersTheFileCannotKeepAreNamedAndStoredOnlyWhenTheUserAgrees)
{
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    auto form = makeForm();
    open(*form, "a.bwc");
    // The No round comes first and must leave the file as it was, so the record found after the
    // loop can only come from the Yes round.
    for (const QMessageBox::StandardButton given : {QMessageBox::No, QMessageBox::Yes}) {
        messages.clear();
        answer = given;
        form->bbtnCustAdd->click();
        form->editCustomerName->setText(QStringLiteral(u"Zofia Łukasiewicz"));
        form->Memo1->setPlainText(QStringLiteral(u"Gdańsk ul. Długa\nCafé"));
        form->bbtnCustSave->click();
        ASSERT_EQ(messages.size(), 1);
        // The letters are listed by field. The é of Café is not among them, as Windows-1252 has
        // it, and it is stored unchanged below.
        EXPECT_EQ(messages[0], QStringLiteral(u"These letters cannot be stored: the files hold Windows-1252 text, "
                                              u"which has none of them.\nCustomer Name: Ł\nCustomer Address: ń ł\n"
                                              u"Store the text with \"?\" in place of each? No lets you change it."));
        if (given == QMessageBox::No) {
            EXPECT_EQ(dumpDataFile(file("a.bwc")), R"([["Ann", "", "", "", "", "", ""]])");
            // After No the form is still adding, with the typed text in place. Cancel ends that,
            // so the next round can press Add again.
            form->bbtnCustCancel->click();
        }
    }
    EXPECT_EQ(dumpDataFile(file("a.bwc")),
              R"([["Ann", "", "", "", "", "", ""], ["Zofia ?ukasiewicz", "Gda?sk ul. D?uga", "Café", "", "", "", ""]])");

    test::writeText(file("in.csv"), "\xEF\xBB\xBFZofia Łukasiewicz,Gdańsk ul. Długa,,,,,\r\nJürgen,Köln,,,,,\r\n");
    form->setSaveQuestion([&](const QString&, const QString&, const std::filesystem::path&) {
        return std::optional(file("c.bwc"));
    });
    messages.clear();
    answer = QMessageBox::No;
    open(*form, "in.csv");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral(u"in.csv does not fit a customer file as it is:\n"
                                          u"line 1: Contact Name holds letters a Windows-1252 file cannot store\n"
                                          u"line 1: Company or Addr Line1 holds letters a Windows-1252 file cannot store\n"
                                          u"Import the 2 records that fit, with each of the letters Ł ń ł stored as "
                                          u"\"?\"? No imports nothing."));
    // The question comes before the target is created, so declining leaves no empty file behind.
    EXPECT_FALSE(std::filesystem::exists(file("c.bwc")));
}

TEST_F(TDataEditorFormTest, SavingAChangedNameKeepsTheUnshownDigitsOfThePrice)
{
    writeDataFile(file("p.bwp"), R"([["A1","Bolt","steel",1234.56789,7,0]])");
    auto form = makeForm();
    open(*form, "p.bwp");
    // The field shows four decimals while the file holds five. Saving must therefore write the
    // stored price when the field was not touched; reading the shown text back would turn
    // 1234.56789 into 1234.5679.
    EXPECT_EQ(form->editUCost->text(), "1234.5679");
    EXPECT_EQ(form->editTax1->text(), "7.0000");
    form->btnEditProducts->click();
    QTest::keyClicks(form->editProductName, " M8");
    form->bbtnProdSave->click();
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["A1", "Bolt M8", "steel", 1234.56789, 7.0, 0.0]])");
    screenshot(*form, "products");
}

// A price or tax with which no invoice could compute a line of the product is refused by
// Save, naming why, and the file keeps its record.
TEST_F(TDataEditorFormTest, APriceNoInvoiceCanHoldIsRefusedAndNothingIsWritten)
{
    writeDataFile(file("p.bwp"), R"([["A1","Bolt","",2.5,0,0]])");
    auto form = makeForm();
    open(*form, "p.bwp");
    form->btnEditProducts->click();
    // Built from pointer and length, so the text need not end in a null character.
    const QString tooLarge = QString::fromLatin1(Money::tooLargeText.data(), Money::tooLargeText.size());
    // The field is a pointer to member, so a row can name an edit field of the form without having
    // the form at hand.
    struct Case {
        QLineEdit* TDataEditorForm::*field;
        const char* typed;
        QString message;
    };
    // 21474837 is refused here while 21474836.47 is accepted at the end of the test, so the two
    // together mark where the limit for a price lies. "nan" and "inf" get the message for text
    // that is not a number, not the one for size.
    const Case cases[] = {
        {&TDataEditorForm::editUCost, "21474837", tooLarge},
        {&TDataEditorForm::editUCost, "1e12", tooLarge},
        {&TDataEditorForm::editUCost, "1e30", tooLarge},
        {&TDataEditorForm::editUCost, "-1e30", tooLarge},
        {&TDataEditorForm::editUCost, "nan", QStringLiteral("nan is not a number.")},
        {&TDataEditorForm::editUCost, "inf", QStringLiteral("inf is not a number.")},
        {&TDataEditorForm::editTax1, "1e12", tooLarge},
        {&TDataEditorForm::editTax2, "-1e30", tooLarge},
    };
    const auto before = test::folderBytes(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A refused Save leaves the form in edit mode with the typed text. Without this reset the
        // bad value of the case before would still be there and could raise the message in place
        // of the one under test.
        form->editUCost->setText(QStringLiteral("2.5"));
        form->editTax1->setText(QStringLiteral("0"));
        form->editTax2->setText(QStringLiteral("0"));
        QLineEdit* field = form.get()->*c.field;
        field->clear();
        // Typed key by key and not set, so the text has to pass whatever the field accepts from a
        // user.
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        messages.clear();
        form->bbtnProdSave->click();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_TRUE(form->bbtnProdSave->isEnabled()) << "still editing";
        // The whole folder is compared and not just p.bwp, so a side file left by a refused Save
        // would be noticed too.
        EXPECT_EQ(test::folderBytes(folder.path()), before);
    }
    // The last case left "-1e30" in the second tax field, which would have the save below refused.
    form->editTax1->setText(QStringLiteral("0"));
    form->editTax2->setText(QStringLiteral("0"));
    form->editUCost->clear();
    QTest::keyClicks(form->editUCost, QStringLiteral("21474836.47"));
    messages.clear();
    form->bbtnProdSave->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["A1", "Bolt", "", 21474836.47, 0.0, 0.0]])");
}

TEST_F(TDataEditorFormTest, AnUnreadableNumberKeepsTheEditorInEditMode)
{
    writeDataFile(file("p.bwp"), R"([["A1","Bolt","",2.5,0,0]])");
    auto form = makeForm();
    open(*form, "p.bwp");
    form->btnEditProducts->click();
    form->editUCost->clear();
    QTest::keyClicks(form->editUCost, "abc");
    form->bbtnProdSave->click();
    EXPECT_EQ(messages, QStringList{"abc is not a number."});
    // Save and the field stay enabled, so the user can correct the text and try again; the record
    // in the file keeps its price of 2.5.
    EXPECT_TRUE(form->bbtnProdSave->isEnabled());
    EXPECT_TRUE(form->editUCost->isEnabled());
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["A1", "Bolt", "", 2.5, 0.0, 0.0]])");
}

TEST_F(TDataEditorFormTest, AnEmptyFileShowsEmptyFieldsAndOffersOnlyAdd)
{
    writeDataFile(file("p.bwp"), R"([["A1","Bolt","",2.5,0,0]])");
    auto form = makeForm();
    // A file with a record is opened first, so that empty fields afterwards show that the old
    // record's values were cleared and not that nothing was ever filled in.
    open(*form, "p.bwp");
    // This file does not exist; the create question is answered Yes, which gives a file with no
    // records.
    open(*form, "empty.bwp");
    // The text is the record's name, a space and the position. With no record the name is empty,
    // so it begins with the space.
    EXPECT_EQ(form->statusRecord->text(), " [0 of 0]");
    EXPECT_EQ(form->editProdNo->text(), "");
    EXPECT_EQ(form->editUCost->text(), "");
    for (QPushButton* off : {form->btnEditProducts, form->bbtnProdDelete, form->bbtnInvNext,
                             form->bbtnInvPrev, form->bbtnInvFirst, form->bbtnInvLast})
        EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(form->bbtnProdAdd->isEnabled());
}

TEST_F(TDataEditorFormTest, DeleteAskedAndAnsweredYesRemovesTheRecord)
{
    writeDataFile(file("a.bwc"), R"([["Ann"],["Bob"],["Cy"]])");
    auto form = makeForm();
    open(*form, "a.bwc");
    // Moves to Bob, so the test shows that the current record is deleted and not the first one.
    form->bbtnCustNext->click();
    form->bbtnCustDelete->click();
    EXPECT_EQ(messages, QStringList{"Delete Bob.\nAre you sure?"});
    EXPECT_EQ(dumpDataFile(file("a.bwc")),
              R"([["Ann", "", "", "", "", "", ""], ["Cy", "", "", "", "", "", ""]])");
    // The form goes to the first record after a delete, not to Cy, who took Bob's place.
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 2]");
}

// A merge says what it did: the records are in, or none of them is, and then it says so,
// so the user knows a retry adds them once.
TEST_F(TDataEditorFormTest, AMergeReportsOnlyWhatIsTrueAlsoOnAFullDisk)
{
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    writeDataFile(file("b.bwc"), R"([["Bob"]])");
    const std::string before = test::fileBytes(file("a.bwc"));
    // Far more records than the merge appends at a time.
    const std::string one = test::fileBytes(file("b.bwc"));
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += one;
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the form reads them. Joining copies of a one-record file gives a valid file because
    // it holds nothing but records.
    std::ofstream(file("b.bwc"), std::ios::binary | std::ios::trunc) << many;
    auto form = makeForm();
    open(*form, "a.bwc");
    chosen = file("b.bwc");
    {
        // A record is 277 bytes, so many is 5,540,000 bytes and the limit is 277 + 4,155,000: room
        // for 15,000 of the 20,000 records. The merge thus fails after it has written a good part,
        // which it has to take back. The limit ends with the block, so the second merge can
        // succeed.
        const test::FileSizeLimit fullDisk(before.size() + many.size() / 4 * 3);
        form->CustomerFile1->trigger();
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Could not merge a.bwc and b.bwc; nothing was changed.\n")) << messages[0].toStdString();
    // Compared inside EXPECT_TRUE, so a failure does not print the contents of a file that may be
    // megabytes long.
    EXPECT_TRUE(test::fileBytes(file("a.bwc")) == before);
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 1]");

    messages.clear();
    form->CustomerFile1->trigger();
    EXPECT_EQ(messages, QStringList{"b.bwc merged to\na.bwc."});
    EXPECT_EQ(std::filesystem::file_size(file("a.bwc")), before.size() + many.size());
    // Ann and the 20,000 merged records, counted once: nothing of the failed first merge is left.
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 20001]");
}

// A pack killed before it cut the file is put back when the editor opens the file, and
// the editor says so once the file is free again.
TEST_F(TDataEditorFormTest, OpeningAFileAfterAKilledPackPutsItBackAndSaysSo)
{
    writeDataFile(file("a.bwc"), R"([["Ann"],["deleted"],["Bob"],["Cy"]])");
    const std::string before = test::fileBytes(file("a.bwc"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The pack runs in a child process, so ending it in the middle does not end the test, and the
    // planned end is set in the child's copy of the program only.
    if (child == 0) {
        // The journal, the rewrite, then the cut: ended there.
        WriteCallSeam::endAt(3);
        CustomerEditor editor(file("a.bwc"));
        SilentProgress progress;
        editor.pack(progress);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // If the planned end is not reached, the child leaves with 0 through _exit and this stops the
    // test. _exit also keeps the child from running on into the rest of the tests.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == WriteCallSeam::EndStatus) << status;
    // Without this check the test could pass on a file that the pack had not touched yet, where
    // there is nothing to put back.
    ASSERT_FALSE(test::fileBytes(file("a.bwc")) == before) << "killed before it changed the file";
    const testsupport::NoticesInstalled notices;
    auto form = makeForm();
    open(*form, "a.bwc");
    EXPECT_TRUE(test::fileBytes(file("a.bwc")) == before);
    // The four records written at the start, the one named "deleted" among them, so nothing of the
    // pack has remained.
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 4]");
    // The notice is shown later than the opening, so events must run until it arrives. Clicking
    // alone would find the list still empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, test::patienceMs));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Packing a.bwc by dataeditor_window_tests (")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("was interrupted before it was complete. Its files were put back as they "
                                     "were before it: a.bwc."))
        << messages[0].toStdString();
}

TEST_F(TDataEditorFormTest, AFileOfAnotherTypeIsNamedAndTheStartPanelShows)
{
    auto form = makeForm();
    open(*form, "notes.txt");
    // A name without an extension gets a default one, as "newcust" does in a later test. Here
    // there is one already, so the name is refused, with suggestions that append to it; nothing is
    // created although the answer would be Yes.
    EXPECT_EQ(messages, QStringList{"notes.txt is not an BexaWiz file type.\nTry notes.txt.bwc or notes.txt.bwp."});
    EXPECT_EQ(form->panels->currentWidget(), form->pnlNone);
    EXPECT_FALSE(form->tbtnSearch->isEnabled());
}

TEST_F(TDataEditorFormTest, ADamagedFileIsNotCutWithoutTheUsersYes)
{
    writeDataFile(file("a.bwc"), R"([["Ann"],["Bob"]])");
    // A customer record takes 277 bytes, so this leaves Ann whole and the first 50 bytes of Bob.
    std::filesystem::resize_file(file("a.bwc"), 277 + 50);
    answer = QMessageBox::No;
    auto form = makeForm();
    open(*form, "a.bwc");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(std::filesystem::file_size(file("a.bwc")), 277u + 50);
    // The incomplete rest is not counted as a record. While it stays in the file, adding and
    // deleting are off and the file can only be looked through.
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 1]");
    EXPECT_FALSE(form->bbtnCustAdd->isEnabled());
    EXPECT_FALSE(form->bbtnCustDelete->isEnabled());
}

TEST_F(TDataEditorFormTest, ExportsTheOpenFileToCsvAndImportsItIntoAnother)
{
    // The comma in the company forces the export to quote the field; read back unquoted, it would
    // split into two and the dump below would differ.
    writeDataFile(file("A.bwc"), R"([["Ann","Smith, Jones & Co"]])");
    auto form = makeForm();
    std::filesystem::path saveAs = file("Out.csv");
    // Captures saveAs by reference, so changing the variable later redirects the next save
    // question, first to the CSV file and then to the import's target.
    form->setSaveQuestion([&](const QString&, const QString&, const std::filesystem::path&) {
        return std::optional(saveAs);
    });
    open(*form, "A.bwc");
    form->ExportCSV->trigger();
    EXPECT_EQ(messages.value(0), QString::fromStdString(file("A.bwc").string()) + " exported to\n"
                                     + QString::fromStdString(file("Out.csv").string()) + ".");
    saveAs = file("B.bwc");
    // Opening a CSV file starts an import: the save question gives the target, and afterwards the
    // target is the open file.
    open(*form, "Out.csv");
    EXPECT_EQ(messages.value(1), "1 record imported into " + QString::fromStdString(file("B.bwc").string()) + ".");
    EXPECT_EQ(dumpDataFile(file("B.bwc")), R"([["Ann", "Smith, Jones & Co", "", "", "", "", ""]])");
    EXPECT_EQ(form->statusFile->text(), QString::fromStdString(file("B.bwc").string())) << "the target is open";
    EXPECT_EQ(form->panels->currentWidget(), form->pnlCustomer);
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 1]");
    // A target that is not a data file ends the import with a message, and the file opened before
    // stays open.
    saveAs = file("b.txt");
    open(*form, "Out.csv");
    EXPECT_EQ(messages.value(2), "Invalid file type.");
    EXPECT_EQ(form->statusFile->text(), QString::fromStdString(file("B.bwc").string())) << "still open";
}

TEST_F(TDataEditorFormTest, AnImportThatDoesNotFitAsksBeforeWritingAndCanBeDeclined)
{
    test::writeText(file("in.csv"), "P1,Bolt,,7,0,\"12,50\"\r\nP2,Nut,,7,0,1\r\nP3,Washer,,7,0,1,x\r\n");
    auto form = makeForm();
    form->setSaveQuestion([&](const QString&, const QString&, const std::filesystem::path&) {
        return std::optional(file("p.bwp"));
    });
    answer = QMessageBox::No;
    open(*form, "in.csv");
    ASSERT_EQ(messages.size(), 1);
    // P1 counts as a record that fits although its cost cannot be read, because the number can be
    // set to 0. P3 does not, so two of three lines remain.
    EXPECT_EQ(messages[0], "in.csv does not fit a product file as it is:\n"
                           "line 1: Unit Cost \"12,50\" is not a number\n"
                           "line 3: 7 fields, where a product line has 6 separated by commas\n"
                           "Import the 2 records that fit, with the numbers that cannot be read set to 0? "
                           "No imports nothing.");
    EXPECT_FALSE(std::filesystem::exists(file("p.bwp")));
    answer = QMessageBox::Yes;
    open(*form, "in.csv");
    // Index 2, since the same question was asked twice before: declined at index 0 and accepted at
    // index 1.
    EXPECT_EQ(messages.value(2), "2 records imported into " + QString::fromStdString(file("p.bwp").string())
                                     + ".\n1 line that did not fit left out.\n1 number that could not be read set "
                                       "to 0.\nline 1: Unit Cost \"12,50\" is not a number\n"
                                       "line 3: 7 fields, where a product line has 6 separated by commas");
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["P1", "Bolt", "", 0.0, 7.0, 0.0], ["P2", "Nut", "", 1.0, 7.0, 0.0]])");

    test::writeText(file("bad.csv"), "Ann,Acme\r\n\"Bob,Elm\r\n");
    open(*form, "bad.csv");
    EXPECT_EQ(messages.value(3), "bad.csv cannot be read as CSV, line 2: a quoted field is not closed. "
                                 "Nothing was imported.");
    test::writeText(file("long.csv"), "P1,Bolt,,7,0,1,x\r\n");
    open(*form, "long.csv");
    EXPECT_TRUE(messages.value(4).startsWith("long.csv holds no line that fits a product file; nothing was imported."));
    // Both failed imports aimed at this file, which already had records, and left them alone.
    EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["P1", "Bolt", "", 0.0, 7.0, 0.0], ["P2", "Nut", "", 1.0, 7.0, 0.0]])");
}

// A list of names and companies fills the first lines of new customers; another program's
// header row is asked about before anything is written.
TEST_F(TDataEditorFormTest, ShortLinesAreImportedAndAForeignHeaderIsAskedAbout)
{
    // Two fields where a customer has seven. Lines that are too short are filled up without a
    // question, unlike lines that are too long, so the first message is already the result.
    test::writeText(file("names.csv"), "Ann Short,Short Co\r\nBen Short,Short Two\r\n");
    auto form = makeForm();
    form->setSaveQuestion([&](const QString&, const QString&, const std::filesystem::path&) {
        return std::optional(file("new.bwc"));
    });
    open(*form, "names.csv");
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(messages[0], "2 records imported into " + QString::fromStdString(file("new.bwc").string())
                               + ".\n2 lines with fewer than 7 fields: the missing fields were left empty.");
    EXPECT_EQ(dumpDataFile(file("new.bwc")),
              R"([["Ann Short", "Short Co", "", "", "", "", ""], ["Ben Short", "Short Two", "", "", "", "", ""]])");

    test::writeText(file("other.csv"), "Name,Company,Street,City,State,Zip,Country\r\n"
                                       "Cy Long,Acme,1 Main St,Springfield,IL,62701,USA\r\n");
    const auto before = test::folderBytes(folder.path());
    answer = QMessageBox::No;
    open(*form, "other.csv");
    // The header row is reported as left out and not counted, so one of the two lines is offered
    // for import.
    EXPECT_EQ(messages.value(1), "other.csv does not fit a customer file as it is:\n"
                                 "line 1: a header row; it is left out\n"
                                 "Import the 1 record that fit? No imports nothing.");
    EXPECT_EQ(test::folderBytes(folder.path()), before);
    answer = QMessageBox::Yes;
    open(*form, "other.csv");
    // Index 3 follows the first result, the declined question and the accepted one.
    EXPECT_EQ(messages.value(3), "1 record imported into " + QString::fromStdString(file("new.bwc").string())
                                     + ".\nThe header row on line 1 left out.\nline 1: a header row; it is left out");
    // The target existed with two records. The import adds to it, giving 2 + 1 = 3, and the form
    // shows the first record.
    EXPECT_EQ(form->statusRecord->text(), "Ann Short [1 of 3]");
}

// An import made whose folder flush then failed says so in its message, as a warning.
TEST_F(TDataEditorFormTest, AnImportNotYetFlushedToDiskSaysSo)
{
    test::writeText(file("in.csv"), "P1,Bolt,,7,0,1\r\n");
    const QString made = "1 record imported into " + QString::fromStdString(file("p.bwp").string()) + ".";
    bool warned = false;
    // Which folder flush comes after the records are in place is not fixed here, so the loop fails
    // the first, then the second, and so on. A failure that comes too early gives another message
    // and is passed over. Once call is beyond the last flush, the import succeeds plainly and the
    // loop ends.
    for (std::size_t call = 1; call < 20; ++call) {
        // Each pass must create the target anew; with the file of the pass before still there, the
        // records would be added to it and the dump would show more than one.
        std::filesystem::remove(file("p.bwp"));
        auto form = makeForm();
        form->setSaveQuestion([&](const QString&, const QString&, const std::filesystem::path&) {
            return std::optional(file("p.bwp"));
        });
        messages.clear();
        FolderFlushSeam::failAt(call, EIO);
        open(*form, "in.csv");
        // Clears the planned failure, so it cannot hit a flush that happens after this open.
        FolderFlushSeam::failAt(0, 0);
        ASSERT_FALSE(messages.isEmpty()) << call;
        if (messages.back() == made)
            break;
        // The import itself did not go through in this pass, so there is no warning about a
        // finished one to check.
        if (!messages.back().startsWith(made))
            continue;
        EXPECT_TRUE(messages.back().startsWith(made + "\nThe records were imported, but the folder could not be "
                                                      "flushed to disk: Cannot flush the folder "))
            << messages.back().toStdString();
        EXPECT_EQ(dumpDataFile(file("p.bwp")), R"([["P1", "Bolt", "", 1.0, 7.0, 0.0]])");
        warned = true;
    }
    // Makes sure that at least one pass reached the warning; otherwise the loop could end without
    // having checked it.
    EXPECT_TRUE(warned);
}

TEST_F(TDataEditorFormTest, OpenOffersToCreateAMissingFileWithTheDefaultExtension)
{
    auto form = makeForm();
    answer = QMessageBox::No;
    open(*form, "newcust");
    // The name had no extension and got .bwc, which also decides that the question speaks of a
    // customer file.
    EXPECT_EQ(messages.value(0), "newcust.bwc does not exist.\nCreate it as a new, empty customer file?");
    EXPECT_FALSE(std::filesystem::exists(file("newcust.bwc")));
    EXPECT_EQ(form->panels->currentWidget(), form->pnlNone);
    answer = QMessageBox::Yes;
    open(*form, "newcust");
    EXPECT_TRUE(std::filesystem::exists(file("newcust.bwc")));
    EXPECT_EQ(form->panels->currentWidget(), form->pnlCustomer);
    EXPECT_EQ(form->statusRecord->text(), " [0 of 0]");
    open(*form, "Stock.bwp");
    // Index 2, after the declined and the accepted question for newcust.bwc. The extension given
    // here makes it a product file with its own panel.
    EXPECT_EQ(messages.value(2), "Stock.bwp does not exist.\nCreate it as a new, empty product file?");
    EXPECT_EQ(form->panels->currentWidget(), form->pnlInventory);
}

TEST_F(TDataEditorFormTest, TypingInAddOrEditIsNeverThrownAwayWithoutAQuestion)
{
    writeDataFile(file("a.bwc"), R"([["Ann","Acme"]])");
    const std::string before = test::dumpDataFile(file("a.bwc"));
    auto form = makeForm();
    open(*form, "a.bwc");
    form->show();

    form->bbtnCustAdd->click();
    // Set to Cancel so that a question asked here by mistake would keep the form in Add and show
    // up in the check that Add is enabled again.
    answer = QMessageBox::Cancel;
    open(*form, "a.bwc");
    EXPECT_TRUE(messages.isEmpty()) << "nothing typed, nothing to ask";
    EXPECT_TRUE(form->bbtnCustAdd->isEnabled());

    form->bbtnCustAdd->click();
    QTest::keyClicks(form->editCustomerName, "Bob");
    open(*form, "a.bwc");
    EXPECT_EQ(messages.value(0), "The new record has not been saved.\nSave it?");
    EXPECT_TRUE(form->bbtnCustSave->isEnabled()) << "Cancel stays in Add";
    EXPECT_EQ(form->editCustomerName->text(), "Bob");
    // Opening a file, closing the window and the tbtnBexaWiz button each have to ask before the
    // typed text is lost, and Cancel has to stop each of them.
    form->close();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the window open";
    form->tbtnBexaWiz->Click();
    EXPECT_EQ(messages.size(), 3);
    EXPECT_TRUE(form->isVisible());

    // Discard lets the opening go on without saving, so Bob is not in the file.
    answer = QMessageBox::Discard;
    open(*form, "a.bwc");
    EXPECT_EQ(dumpDataFile(file("a.bwc")), before);
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 1]");

    form->bbtnEditCustomer->click();
    // The cursor of the memo is at its start, so the X goes before "Acme".
    QTest::keyClicks(form->Memo1, "X");
    answer = QMessageBox::Save;
    form->close();
    // Index 4, after three questions answered with Cancel and one with Discard. The wording
    // differs from the one for a new record. Save writes the record first and then lets the window
    // close.
    EXPECT_EQ(messages.value(4), "The changes to this record have not been saved.\nSave them?");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dumpDataFile(file("a.bwc")), R"([["Ann", "XAcme", "", "", "", "", ""]])");
}

TEST_F(TDataEditorFormTest, EscapeAndCancelEndAddAndEditWithoutWriting)
{
    writeDataFile(file("p.bwp"), R"([["A1","Bolt","",1.5,7,0]])");
    const std::string before = test::dumpDataFile(file("p.bwp"));
    auto form = makeForm();
    open(*form, "p.bwp");
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_FALSE(form->bbtnProdCancel->isEnabled());
    form->bbtnProdAdd->click();
    QTest::keyClicks(form->editProdNo, "B2");
    // Escape drops "B2" and brings back the record that was shown before Add. Unlike opening
    // another file or closing the window, Escape and the Cancel button ask nothing, which the
    // empty message list confirms.
    QTest::keyClick(form->editProdNo, Qt::Key_Escape);
    EXPECT_FALSE(form->bbtnProdSave->isEnabled());
    EXPECT_EQ(form->editProdNo->text(), "A1");
    form->btnEditProducts->click();
    QTest::keyClicks(form->editProductName, " hex");
    EXPECT_TRUE(form->bbtnProdCancel->isEnabled());
    form->bbtnProdCancel->click();
    EXPECT_EQ(form->editProductName->text(), "Bolt");
    EXPECT_TRUE(form->bbtnProdAdd->isEnabled()) << "back to browsing";
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dumpDataFile(file("p.bwp")), before);
}

TEST_F(TDataEditorFormTest, AReadOnlyFileOpensToLookAtAndExport)
{
    writeDataFile(file("A.bwc"), R"([["Ann","Acme"],["Bob"]])");
    namespace fs = std::filesystem;
    fs::permissions(file("A.bwc"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Anyone may add the export beside it, as in a shared folder.
    fs::permissions(folder.path(), fs::perms::all);
    const test::AnotherAccount other;
    // Permission bits do not stop a privileged account such as root. If the file can still be
    // written to, it would not open as read-only and the checks below would not apply, so the test
    // is skipped.
    if (test::writableToThisAccount(file("A.bwc")))
        GTEST_SKIP() << "no other account here: permissions do not stop writes";
    const std::string before = test::fileBytes(file("A.bwc"));
    auto form = makeForm();
    form->setSaveQuestion([&](const QString&, const QString&, const std::filesystem::path&) {
        return std::optional(file("A.csv"));
    });
    open(*form, "A.bwc");
    EXPECT_EQ(messages.value(0), "A.bwc is read-only, so it is open for reading only: you can look at it, "
                                 "search it and export it.");
    EXPECT_EQ(form->statusRecord->text(), "Ann [1 of 2]");
    EXPECT_FALSE(form->bbtnCustAdd->isEnabled());
    EXPECT_FALSE(form->bbtnEditCustomer->isEnabled());
    // Browsing and exporting need no write to the file itself. The export goes beside it, which
    // works because the folder was opened to all accounts.
    EXPECT_TRUE(form->bbtnCustNext->isEnabled());
    form->ExportCSV->trigger();
    EXPECT_TRUE(messages.value(1).contains(" exported to")) << messages.value(1).toStdString();
    EXPECT_TRUE(fs::exists(file("A.csv")));
    EXPECT_EQ(test::fileBytes(file("A.bwc")), before);
}

TEST_F(TDataEditorFormTest, TheDamagedFileQuestionDefaultsToKeepingTheFile)
{
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    // Three stray bytes after one whole record of 277, enough for the file to count as damaged.
    std::ofstream(file("a.bwc"), std::ios::app | std::ios::binary) << "xyz";
    // Starts as Yes, the opposite of what is expected, so the test also fails if no question is
    // asked at all.
    QMessageBox::StandardButton defaultButton = QMessageBox::Yes;
    // Replaces the fixture's responder, which keeps just the text, by one that notes the default
    // button. The destructor takes this one out as well.
    MessageBoxPort::setResponderForTesting([&](const MessageBoxPort::Message& message) {
        defaultButton = message.defaultButton;
        return QMessageBox::No;
    });
    auto form = makeForm();
    open(*form, "a.bwc");
    EXPECT_EQ(defaultButton, QMessageBox::No);
    EXPECT_EQ(std::filesystem::file_size(file("a.bwc")), 277u + 3);
}

// A fixed window with a system menu and a minimize box; the file tools, disabled until a
// file is open, still show their glyphs, grayed.
TEST_F(TDataEditorFormTest, TheWindowHasNoMaximizeBoxAndDisabledToolsShowTheirGlyphs)
{
    auto form = makeForm();
    form->show();
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal smallest and largest sizes are what keeps the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    for (TTransparentButton* button : {form->tbtnSearch, form->tbtnBackup, form->tbtnPrint, form->tbtnOpenFile}) {
        SCOPED_TRACE(button->Caption().toStdString());
        const QImage drawn = button->grab().toImage();
        const QRect glyph = button->glyphRect();
        int shown = 0;
        // Counts the fully opaque pixels in the glyph's rectangle. bottom() and right() are the
        // last row and column inside a QRect, hence the <= in both loops.
        for (int y = glyph.top(); y <= glyph.bottom(); ++y)
            for (int x = glyph.left(); x <= glyph.right(); ++x)
                shown += qAlpha(drawn.pixel(x, y)) == 255 ? 1 : 0;
        // More than a tenth of the rectangle but not all of it has to be opaque. For a glyph of 20
        // by 20 that is 41 to 399 of 400 pixels: fewer would mean that no glyph was drawn, all of
        // them a plain filled box.
        EXPECT_GT(shown, glyph.width() * glyph.height() / 10);
        EXPECT_LT(shown, glyph.width() * glyph.height());
    }
    screenshot(*form, "toolbar");
}

TEST_F(TDataEditorFormTest, ThePasswordBoxShowsStars)
{
    TOldPasswordForm dialog;
    dialog.show();
    QTest::keyClicks(dialog.Edit1, "secret7");
    // The field shows one star for each letter, while Entered() still returns the text as typed.
    EXPECT_EQ(dialog.Edit1->displayText(), QStringLiteral("*******"));
    EXPECT_EQ(dialog.Entered(), QStringLiteral("secret7"));
}

// "Perform Backup Now?" confirms the backup: the file dialog does not ask again whether an
// existing backup may be replaced. An export's dialog still asks.
TEST_F(TDataEditorFormTest, ABackupReplacesAnOldOneWithoutQtsQuestion)
{
    writeDataFile(file("A.bwc"), R"([["Ann"],["Bob"]])");
    test::writeText(file("A.bbk"), "old backup");
    auto form = makeForm();
    open(*form, "A.bwc");
    QStringList asked;
    QTimer answerer;
    // The file dialogs run their own event loop, so trigger() does not return until they close.
    // The timer fires inside that loop and plays the user. When no modal window is open, both
    // casts give null and nothing happens.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Notes whether Qt would ask before replacing a file, so the final comparison can tell
            // the two dialogs apart.
            asked << dialog->windowTitle()
                         + (dialog->testOption(QFileDialog::DontConfirmOverwrite) ? QString() : QStringLiteral(" confirms"));
            // The first dialog belongs to the backup and gets the existing file; the export's
            // dialog is dismissed, as its title and option are already noted. accept is called
            // through QDialog because QFileDialog does not make it public.
            if (asked.size() == 1) {
                dialog->selectFile(QString::fromStdString(file("A.bbk").string()));
                // Outside this handler, so a question the dialog asks is answered too.
                QMetaObject::invokeMethod(dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); },
                                          Qt::QueuedConnection);
            } else {
                dialog->reject();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // A replace question would be noted here and add an entry to the list, so the
            // comparison at the end would fail.
            asked << box->text();
            box->reject();
        }
    });
    answerer.start(20);
    form->menuBackup->trigger();
    // The old text is gone and the backup matches the data file byte for byte.
    EXPECT_EQ(test::fileBytes(file("A.bbk")), test::fileBytes(file("A.bwc")));
    form->ExportCSV->trigger();
    answerer.stop();
    EXPECT_EQ(asked.join('|').toStdString(), "Create Backup of " + file("A.bwc").string() + "|Export A.bwc to CSV confirms");
    EXPECT_EQ(messages.value(0), "Perform Backup Now?");
}

// One row of the password table. The name becomes part of the test's name, so it must be unique
// and made of letters and digits; asked is how often the password dialog is expected.
struct PasswordCase {
    const char* name;
    const char* stored; // the password whose verifier is stored; "" stores none
    const char* typed;
    bool opens;
    int asked;
};

class PasswordCases : public TDataEditorFormTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordCases, OpenAsksOnlyForAnOwnPassword)
{
    const PasswordCase& c = GetParam();
    if (*c.stored)
        storeVerifier(PasswordVerifier::make(c.stored));
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    password = c.typed;
    auto form = makeForm();
    open(*form, "a.bwc");
    // customers() is null as long as no customer file is open, so it tells whether the password
    // let the file through.
    EXPECT_EQ(form->customers() != nullptr, c.opens);
    EXPECT_EQ(passwordAsked, c.asked);
    EXPECT_EQ(messages, c.opens ? QStringList{} : QStringList{TDataEditorForm::wrongPasswordText});
}

// With no verifier or the default one, the file opens without a question. With an own password
// there is one question, and both a shortened and an empty entry are refused.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordCases,
    ::testing::Values(PasswordCase{"NoneStored", "", "", true, 0},
                      PasswordCase{"DefaultStored", "bexadat", "", true, 0},
                      PasswordCase{"OwnRight", "secret7", "secret7", true, 1},
                      PasswordCase{"OwnWrong", "secret7", "secret", false, 1},
                      PasswordCase{"OwnEmpty", "secret7", "", false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TDataEditorFormTest, TheRightPasswordIsAskedOnceAndAWrongOneAgainNextTime)
{
    storeVerifier(PasswordVerifier::make("secret7"));
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    auto form = makeForm();
    password = "wrong";
    // The refusal is not final: the next open asks again, which brings the count to two.
    open(*form, "a.bwc");
    EXPECT_EQ(form->customers(), nullptr);
    password = "secret7";
    open(*form, "a.bwc");
    ASSERT_NE(form->customers(), nullptr);
    EXPECT_EQ(passwordAsked, 2);
    // The right answer is remembered by this form, so neither this call nor the open after it asks
    // once more and the count stays at two.
    EXPECT_TRUE(form->SecurityCheck());
    open(*form, "a.bwc");
    EXPECT_EQ(passwordAsked, 2);
}

TEST_F(TDataEditorFormTest, ThePrintMenuListsTheProductsOfAnOpenProductFile)
{
    // The company's name goes at the head of the printed list, so it is stored before the report
    // is built.
    IniFile(file("bexawiz.ini")).writeString("Company", "Value", "Acme Tools");
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    writeDataFile(file("Stock.bwp"), R"([["P-1","Bolt","Steel",0.25,7,0],["P-2","Nut","",0.1,7,0]])");
    auto form = makeForm();
    QString printed;
    int shown = 0;
    // Stands in for running the window modally: the callback works on the window and returns, so
    // nothing waits for a user.
    form->setModalRunner([&](QDialog& window) {
        ++shown;
        auto* list = qobject_cast<TProductForm*>(&window);
        // ASSERT leaves just this callback and not the test, which is why the results are checked
        // again outside it.
        ASSERT_NE(list, nullptr);
        list->show();
        EXPECT_EQ(list->windowTitle(), "Product List");
        EXPECT_EQ(list->ReportWorks1->PageTotal(), 1);
        screenshot(*list, "productlist");
        const QString pdf = QString::fromStdString(file("list.pdf").string());
        list->ReportWorks1->SetDestination(dFile);
        list->ReportWorks1->SetFileName(pdf);
        list->BuildReport();
        QProcess pdftotext;
        // Needs the pdftotext tool on the path. The layout option keeps a table row on one line,
        // as the pattern below expects, and the last argument sends the text to standard output.
        // Without the tool the text is empty and the checks on it fail.
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        pdftotext.waitForFinished(bexa::test::patienceMs);
        printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    });
    EXPECT_FALSE(form->tbtnPrint->isEnabled());
    open(*form, "a.bwc");
    EXPECT_TRUE(form->tbtnPrint->isEnabled());
    form->tbtnPrint->Click();
    EXPECT_TRUE(form->popupPrint->isVisible());
    EXPECT_FALSE(form->menuProductList->isEnabled());
    // Click returns with the menu still open, so it is closed by hand before the next step.
    form->popupPrint->close();

    open(*form, "Stock.bwp");
    form->tbtnPrint->Click();
    EXPECT_TRUE(form->menuProductList->isEnabled());
    form->popupPrint->close();
    form->menuProductList->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(printed.contains("Acme Tools Inventory List")) << printed.toStdString();
    // The columns are padded with a varying number of spaces. A price of 0.25 prints as $0.25 and
    // a tax of 7 as 7.00%.
    EXPECT_TRUE(printed.contains(QRegularExpression("P-1\\s+Bolt\\s+Steel\\s+\\$0\\.25\\s+7\\.00%\\s+0\\.00%")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("Product Count: 2"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(TDataEditorFormTest, ThePrintMenuShowsTheLabelsOfAnOpenCustomerFile)
{
    writeDataFile(file("Clients.bwc"), R"([["Jane Doe","1 Elm St"],["Acme"],["John Adams"]])");
    writeDataFile(file("Stock.bwp"), R"([["P-1","Bolt","Steel",0.25,7,0]])");
    auto form = makeForm();
    std::vector<std::string> names;
    QString caption;
    // Collects the names while the label window is there, since the checks come after it has been
    // left.
    form->setModalRunner([&](QDialog& window) {
        auto* labels = qobject_cast<TLabelForm*>(&window);
        ASSERT_NE(labels, nullptr);
        caption = labels->windowTitle();
        for (std::size_t i = 0; i < labels->Table().RecordCount(); ++i)
            names.emplace_back(labels->Table().Value(i, "Cust Name"));
    });
    open(*form, "Stock.bwp");
    form->tbtnPrint->Click();
    EXPECT_FALSE(form->menuCustomerLabels->isEnabled());
    form->popupPrint->close();

    open(*form, "Clients.bwc");
    // Leaves the first record, so that a label list moving the editor's position would show in the
    // last check of the status text.
    form->bbtnCustNext->click();
    form->tbtnPrint->Click();
    EXPECT_TRUE(form->menuCustomerLabels->isEnabled());
    form->popupPrint->close();
    form->menuCustomerLabels->trigger();
    EXPECT_EQ(caption, TLabelForm::captionPrefix + QString::fromStdString(file("Clients.bwc").string()));
    // The labels do not follow the file, which has Jane Doe, Acme, John Adams: Adams comes before
    // Doe, and the name of a single word comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"John Adams", "Jane Doe", "Acme"}));
    EXPECT_EQ(form->statusRecord->text(), "Acme [2 of 3]");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}


// No file is opened beforehand, so the failing handler meets the form in its start state.
TEST_F(TDataEditorFormTest, AHandlerThatFailsIsShownAndTheEditorStays)
{
    auto form = makeForm();
    testsupport::expectSlotFailureIsShownAndWindowStays(*form, *form->tbtnOpenFile,
                                                        &TTransparentButton::OnClick);
}

} // namespace
} // namespace bexa
