/*
 * Drives TReportCustomizeForm through its own controls and compares the result with the settings
 * file on disk. The fixture seeds that file, and open() fills a dialog with document data and
 * shows it. A table of edits runs twice, once to see the key written and once against a read-only
 * file; the remaining tests cover displayed defaults, refused input, logos and page behaviour.
 * Font choices come from a replaced chooser, which is shared state that TearDown resets, and a
 * MessageRecorder collects the messages that a user would see.
 */
#include "invoice/TReportCustomizeForm.h"

#include "invoice/FontColorDialog.h"
#include "invoice/tests/windows/PreviewFixture.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "widgets/TUpDown.h"
#include "tests/Patience.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace bexa {
namespace {

using testsupport::fileBytes;

// CurrentFormat=2 goes with the key Bottom3, as the key's number is one higher than the stored
// format. The leading comment and the CRLF line ends also take part in the byte comparisons, so a
// rewrite that lost them would show.
constexpr const char* kSettings = "; seeded by hand\r\n"
                                  "[Company]\r\nValue=Hill Valley Supplies\r\nFontSize=14\r\n"
                                  "[Printer]\r\nDPI=600\r\n"
                                  "[PageMargins]\r\nCurrentFormat=2\r\nBottom3=150\r\n"
                                  "[editBillTo]\r\nValue=Bill To:\r\n";

class CustomizeTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Opening the stream truncates the file, so it holds just the seed. The temporary stream
        // closes at the end of the statement, before a test opens a dialog on it.
        std::ofstream(settingsFile(), std::ios::binary) << kSettings;
    }
    void TearDown() override
    {
        // The chooser is static and would otherwise stay in place for the next test.
        FontColorDialog::setChooserForTesting({});
        ProgramFolderTest::TearDown();
    }

    // Builds a shown dialog with its document data set beforehand. The header given here, Filed
    // Co, differs on purpose from the seeded company name, so a test can tell whether a text came
    // from the caller or from the settings.
    std::unique_ptr<TReportCustomizeForm> open(TDocumentMode mode = dmNewInvoice, bool editable = true)
    {
        auto dialog = std::make_unique<TReportCustomizeForm>();
        dialog->SetHeaderLines({"Filed Co", "Filed Street", "", "", "", ""});
        dialog->SetBillToLines({"Emmett Brown", "1640 Riverside Drive"});
        dialog->SetShipToLines({"Marty McFly", "9303 Lyon Drive"});
        ProductRecord item;
        item.ProductID = "P-101";
        item.ProductName = "Flux part";
        item.Description = "Capacitor housing";
        item.UnitCost = 12.5;
        dialog->SetSampleLineItem(item);
        dialog->SetNotations("Handle with care");
        dialog->SetInvoiceNumber("10021");
        dialog->SetInvoiceDate("Dec 17, 2026");
        dialog->SetStatementMessage("Thank you");
        dialog->SetEditable(editable);
        dialog->SetDocumentMode(mode);
        dialog->show();
        return dialog;
    }

    std::string read(const char* section, const char* key) const
    {
        // The marker tells an absent key from one stored with an empty value.
        return settings().readString(section, key, "<missing>");
    }

};

// Makes the next font buttons return this font at once, without opening a dialog. The font is
// captured by value, so a temporary argument is fine, and the font the dialog passes in is
// ignored. Call it before clicking the button.
void chooseFont(const FontSetting& font)
{
    FontColorDialog::setChooserForTesting([font](const FontSetting&) { return font; });
}

TEST_F(CustomizeTest, OpeningAndClosingWritesNothing)
{
    // Taken before the first dialog opens, so a write made while opening counts as well as one
    // made by the clicks.
    const std::string before = fileBytes(settingsFile());
    for (TDocumentMode mode : {dmNewInvoice, dmReprint, dmDigest}) {
        // Only the new invoice is opened as editable; the reprint and the digest are read-only.
        auto dialog = open(mode, mode == dmNewInvoice);
        for (int page = 0; page < dialog->PageControl1->count(); ++page)
            dialog->PageControl1->setCurrentIndex(page);
        for (int line = 0; line < 6; ++line) {
            dialog->cboxHeaderName->setCurrentIndex(line);
            // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
            // signal is raised by hand to run the dialog's handler.
            emit dialog->cboxHeaderName->activated(line);
        }
        for (QButtonGroup* group : {dialog->invContentsButtons, dialog->columnButtons,
                                    dialog->headingButtons}) {
            for (QAbstractButton* button : group->buttons())
                button->click();
        }
        for (QRadioButton* radio : {dialog->radiobtnBottom, dialog->radiobtnTop,
                                    dialog->radiobtnLinesFromTop,
                                    dialog->radiobtnPositionFromLeft})
            radio->click();
        dialog->btnClose->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(fileBytes(settingsFile()), before);
}

// One edit per page and the key it writes.
struct EditCase {
    const char* name;
    TDocumentMode mode;
    // Performs the edit on an open dialog, including any selection of a line, section or radio
    // button that it needs first.
    std::function<void(TReportCustomizeForm&)> edit;
    const char* section;
    const char* key;
    // Compared as text, because read() returns the value as a string whatever its type.
    const char* value;
};

// Joins the seeded fixture with a table row, so each row gets its own settings file in both tests
// below.
class CustomizeEditTest : public CustomizeTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CustomizeEditTest, WritesItsKeyAtOnce)
{
    const EditCase& edit = GetParam();
    auto dialog = open(edit.mode);
    edit.edit(*dialog);
    // The dialog is still open here, which shows that the write does not wait for Close.
    EXPECT_EQ(read(edit.section, edit.key), edit.value);
}

TEST_P(CustomizeEditTest, AFailedWriteIsShownAndTheDialogGoesOn)
{
    const EditCase& edit = GetParam();
    auto dialog = open(edit.mode);
    const std::string before = fileBytes(settingsFile());
    // The file becomes read-only after the dialog has opened, so that the edit is what meets the
    // failure.
    ASSERT_EQ(::chmod(settingsFile().c_str(), 0444), 0);
    testsupport::MessageRecorder messages;
    edit.edit(*dialog);
    ASSERT_FALSE(messages.texts().empty());
    // Only the first message is examined, since an edit typed key by key may raise more than one.
    EXPECT_TRUE(messages.texts().front().startsWith(SettingsWriteGuard::failedText));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(fileBytes(settingsFile()), before);
}

// Selects a header line as a user would: index 0 is the company line and, for example, index 2
// writes to the section Address2. Both calls are needed, as setCurrentIndex alone does not emit
// activated.
void chooseHeader(TReportCustomizeForm& dialog, int line)
{
    dialog.cboxHeaderName->setCurrentIndex(line);
    emit dialog.cboxHeaderName->activated(line);
}

// Each row gives a name, a mode, the edit, and the section, key and value expected afterwards.
// Rows without a preliminary click rely on the dialog's initial selection. The arrow rows start
// from known numbers: 600 in the seed becomes 610 after one click up, and the default left
// position 50 becomes 49 after one click down. The last function names each test after its row, so
// names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Pages, CustomizeEditTest,
    ::testing::Values(
        EditCase{"HeaderValue", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     chooseHeader(d, 2);
                     // Selecting everything first makes the typed text replace the field's content
                     // instead of adding to it.
                     d.Edit1->selectAll();
                     QTest::keyClicks(d.Edit1, "Suite 9");
                 },
                 "Address2", "Value", "Suite 9"},
        EditCase{"HeaderTab", dmNewInvoice, [](TReportCustomizeForm& d) { d.SpinEdit1->setValue(90); },
                 "Company", "TabPosition", "90"},
        EditCase{"HeaderLineFeeds", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     chooseHeader(d, 1);
                     d.SpinEdit2->setValue(3);
                 },
                 "Address1", "LineFeeds", "3"},
        EditCase{"HeaderOnInvoice", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     chooseHeader(d, 4);
                     // Emits index 0, which the dialog stores as 0, without moving the box's own
                     // selection.
                     emit d.cboxInvoiceVisible->activated(0);
                 },
                 "Address4", "ShowOnInvoice", "0"},
        EditCase{"HeaderOnEnvelopeStoresLogoName", dmNewInvoice,
                 [](TReportCustomizeForm& d) { emit d.cboxEnvelopeVisible->activated(0); },
                 "Logo", "Name", "logo.bmp"},
        EditCase{"HeaderFont", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     // The members are name, size, style and colour; the style 4 is the one this
                     // row looks for.
                     chooseFont({"Courier New", 14, 4, 255});
                     d.BitBtn1->click();
                 },
                 "Company", "FontStyle", "4"},
        EditCase{"LogoTop", dmNewInvoice, [](TReportCustomizeForm& d) { d.SpinEdit3->setValue(250); },
                 "Logo", "Top", "250"},
        EditCase{"LogoOnEnvelope", dmNewInvoice,
                 [](TReportCustomizeForm& d) { emit d.cboxLogoEnvelopeVisible->activated(0); },
                 "Logo", "ShowOnEnvelope", "0"},
        EditCase{"ShipToTab", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     // SpinEdit5 is shared by the sections, so the Ship To button has to be
                     // clicked before the value is set.
                     d.invContentsButtons->button(1)->click();
                     d.SpinEdit5->setValue(20);
                 },
                 "editShipTo", "TabPosition", "20"},
        EditCase{"NotationsFont", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     d.invContentsButtons->button(3)->click();
                     // The colour is written in decimal, so 0x8000 is expected as 32768.
                     chooseFont({"Times New Roman", 11, 2, 0x8000});
                     d.BitBtn4->click();
                 },
                 "Notations", "FontColor", "32768"},
        EditCase{"ColumnAlias", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     // The alias field serves whichever column is selected; button 2 is the
                     // product name.
                     d.columnButtons->button(2)->click();
                     d.editColumnAlias->selectAll();
                     QTest::keyClicks(d.editColumnAlias, "Item");
                 },
                 "editProductName", "Value", "Item"},
        EditCase{"HeadingAlias", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     d.headingButtons->button(1)->click();
                     d.editHeadingAlias->selectAll();
                     QTest::keyClicks(d.editHeadingAlias, "Deliver To");
                 },
                 "editShipTo", "Value", "Deliver To"},
        EditCase{"HeadingFont", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     // No heading is chosen first, and the font still goes to LineItemHeader,
                     // where the size 9 is checked.
                     chooseFont({"Arial", 9, 1, 0});
                     d.BitBtn5->click();
                 },
                 "LineItemHeader", "FontSize", "9"},
        EditCase{"TopMargin", dmNewInvoice, [](TReportCustomizeForm& d) { d.SpinEdit6->setValue(75); },
                 "PageMargins", "Top", "75"},
        EditCase{"BottomMarginOfCurrentFormat", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     // SpinEdit6 edits the top margin until this button switches it to the bottom
                     // one. With the seeded CurrentFormat=2 the value then goes to Bottom3.
                     d.radiobtnBottom->click();
                     d.SpinEdit6->setValue(220);
                 },
                 "PageMargins", "Bottom3", "220"},
        EditCase{"Suppression", dmNewInvoice, [](TReportCustomizeForm& d) { d.cbSuppress[2]->click(); },
                 "Suppression", "CustomerID", "0"},
        EditCase{"ReprintNotice", dmReprint,
                 [](TReportCustomizeForm& d) { QTest::keyClicks(d.Edit4, "COPY"); },
                 "Reprint", "Notice", "COPY"},
        EditCase{"ResolutionArrow", dmNewInvoice, [](TReportCustomizeForm& d) { d.UpDown3->btnUp->click(); },
                 "Printer", "DPI", "610"},
        EditCase{"EnvelopeTop", dmNewInvoice,
                 [](TReportCustomizeForm& d) {
                     // Edit2 holds either envelope position. Without this click the number would
                     // be stored as the left position.
                     d.radiobtnLinesFromTop->click();
                     d.Edit2->selectAll();
                     QTest::keyClicks(d.Edit2, "7");
                 },
                 "Envelope", "CustomerAddrTopPos", "7"},
        EditCase{"EnvelopeLeftArrow", dmNewInvoice, [](TReportCustomizeForm& d) { d.UpDown2->btnDown->click(); },
                 "Envelope", "CustomerAddrLeftPos", "49"},
        EditCase{"EnvelopeLine", dmNewInvoice, [](TReportCustomizeForm& d) { d.cbEnvelopeLine[3]->click(); },
                 "Envelope", "AddressLine3", "0"},
        EditCase{"EnvelopeAddressTo", dmNewInvoice,
                 [](TReportCustomizeForm& d) { d.radiobtnShippingAddress->click(); },
                 "Envelope", "UseBillingAddress", "0"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(CustomizeTest, HeaderValueGoesBackToTheCaller)
{
    auto dialog = open();
    chooseHeader(*dialog, 2);
    QTest::keyClicks(dialog->Edit1, "Suite 9");
    dialog->btnClose->click();
    EXPECT_EQ(dialog->GetHeaderLines().at(2), "Suite 9");
    // A line that was not edited goes back as the caller gave it, even though Edit1 showed the
    // company name from the settings for it.
    EXPECT_EQ(dialog->GetHeaderLines().at(0), "Filed Co");
}

TEST_F(CustomizeTest, FilledControlsShowStoredValuesAndDefaults)
{
    // The company name, size 14, heading text and 600 DPI come from the seed. The quantity width
    // 7, top margin 120 and left position 50 have no key there and are defaults.
    auto dialog = open();
    EXPECT_EQ(dialog->Edit1->text(), "Hill Valley Supplies");
    EXPECT_EQ(dialog->Edit1->font().pointSize(), 14);
    EXPECT_FALSE(dialog->cboxInvoiceVisible->isEnabled()); // the company line always prints
    EXPECT_EQ(dialog->cboxInvoiceVisible->currentText(), "True");
    EXPECT_EQ(dialog->BitBtn1->text(), "Select Company Font...");
    EXPECT_EQ(dialog->editHeadingAlias->text(), "Bill To:");
    EXPECT_EQ(dialog->editColumnAlias->text(), "Qty");
    EXPECT_EQ(dialog->Edit3->text(), "7");
    EXPECT_EQ(dialog->gboxColumnWidth->title(), "Quantity Width %");
    EXPECT_EQ(dialog->editDPI->text(), "600");
    EXPECT_EQ(dialog->SpinEdit6->value(), 120);
    EXPECT_TRUE(dialog->radiobtnPositionFromLeft->isChecked());
    EXPECT_EQ(dialog->Edit2->text(), "50");
    EXPECT_TRUE(dialog->radiobtnBillingAddress->isChecked());
    EXPECT_FALSE(dialog->gboxReprint->isEnabled()); // a new invoice
    EXPECT_TRUE(dialog->PageControl1->isTabVisible(2));
    chooseHeader(*dialog, 1);
    EXPECT_TRUE(dialog->cboxInvoiceVisible->isEnabled());
    // Address1 has no stored value, so an editable new invoice shows an empty field and not the
    // caller's Filed Street.
    EXPECT_EQ(dialog->Edit1->text(), "");
}

TEST_F(CustomizeTest, ADigestHasNoContentsPageAndAReprintKeepsItsHeader)
{
    EXPECT_FALSE(open(dmDigest)->PageControl1->isTabVisible(2));
    auto reprint = open(dmReprint, false);
    EXPECT_TRUE(reprint->gboxReprint->isEnabled());
    // The read-only reprint shows the caller's line although the settings hold another company
    // name, so a filed document keeps the header it was made with.
    EXPECT_EQ(reprint->Edit1->text(), "Filed Co");
    EXPECT_FALSE(reprint->Edit1->isEnabled());
    chooseHeader(*reprint, 1);
    EXPECT_EQ(reprint->Edit1->text(), "Filed Street");
    EXPECT_FALSE(reprint->cboxInvoiceVisible->isEnabled());
}

TEST_F(CustomizeTest, SectionPreviewShowsTheSectionInItsFont)
{
    auto dialog = open();
    dialog->ShowPage(TReportCustomizeForm::Page::InvoiceContents);
    dialog->invContentsButtons->button(2)->click();
    // Button 2 selects the line item section, whose preview puts each field on its own line and
    // gives the cost two decimals, 12.5 becoming 12.50.
    EXPECT_EQ(dialog->RichEdit1->toPlainText(), "P-101\nFlux part\nCapacitor housing\n12.50");
    EXPECT_FALSE(dialog->RichEdit1->font().bold()); // the section prints regular
    EXPECT_FALSE(dialog->SpinEdit5->isEnabled());
    EXPECT_EQ(dialog->gboxTabPosition->title(), "Selected Invoice Section Tab Position");

    // Style 2 is italic without bold. The colour 255 has only its low byte set and must appear as
    // red, so red is the lowest byte here, unlike in a QRgb.
    chooseFont({"Courier New", 16, 2, 255});
    dialog->BitBtn4->click();
    const QFont font = dialog->RichEdit1->font();
    EXPECT_EQ(font.family(), "Courier New");
    EXPECT_EQ(font.pointSize(), 16);
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.bold());
    EXPECT_EQ(dialog->RichEdit1->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(read("LineItems", "FontName"), "Courier New");

    // The preview is rebuilt for each selected section: button 5 gives the invoice number and
    // date, button 0 the Bill To lines under its own group title.
    dialog->invContentsButtons->button(5)->click();
    EXPECT_EQ(dialog->RichEdit1->toPlainText(), "10021\nDec 17, 2026");
    dialog->invContentsButtons->button(0)->click();
    EXPECT_EQ(dialog->RichEdit1->toPlainText(), "Emmett Brown\n1640 Riverside Drive");
    EXPECT_EQ(dialog->gboxTabPosition->title(), "Bill To Tab Position");
}

TEST_F(CustomizeTest, ColumnWidthRebalancesAndRefusesOutOfRange)
{
    testsupport::MessageRecorder messages;
    auto dialog = open();
    dialog->Edit3->selectAll();
    // Widening the quantity column to 10 also rewrites the description width, here to 36, while
    // the discount column stays at 0. No message may appear, not even for the 1 that is typed on
    // the way to 10.
    QTest::keyClicks(dialog->Edit3, "10");
    EXPECT_EQ(read("editQty", "EvenFormatWidth"), "10");
    EXPECT_EQ(read("editDescription", "EvenFormatWidth"), "36");
    EXPECT_EQ(read("editDiscount", "EvenFormatWidth"), "0");
    EXPECT_TRUE(messages.messages.empty());

    dialog->Edit3->selectAll();
    // A refused width leaves the last accepted 10 in both the field and the file, with exactly one
    // message for the three keystrokes.
    QTest::keyClicks(dialog->Edit3, "150");
    EXPECT_EQ(dialog->Edit3->text(), "10");
    EXPECT_EQ(messages.texts(), QStringList{TReportCustomizeForm::columnWidthError});
    EXPECT_EQ(read("editQty", "EvenFormatWidth"), "10");

    dialog->columnButtons->button(3)->click(); // Description follows the others
    EXPECT_FALSE(dialog->Edit3->isEnabled());
    EXPECT_EQ(dialog->Edit3->text(), "36");
    dialog->columnButtons->button(5)->click(); // the even set prints no discount
    EXPECT_FALSE(dialog->Edit3->isEnabled());
    EXPECT_EQ(dialog->Edit3->text(), "0");
}

TEST_F(CustomizeTest, EnvelopePositionOutsideItsRangeStoresZero)
{
    testsupport::MessageRecorder messages;
    auto dialog = open();
    dialog->Edit2->selectAll();
    // Unlike a column width, a bad position does not fall back to the previous number: the field
    // and the stored key both become 0.
    QTest::keyClicks(dialog->Edit2, "x");
    EXPECT_EQ(messages.texts(), QStringList{TReportCustomizeForm::envelopePositionError});
    EXPECT_EQ(dialog->Edit2->text(), "0");
    EXPECT_EQ(read("Envelope", "CustomerAddrLeftPos"), "0");
}

TEST_F(CustomizeTest, MissingKeysShowWhatPrints)
{
    // The invoice prints these where the settings file has no key; the dialog shows them,
    // so a click stores what prints and moves nothing.
    IniFile file = settings();
    // Of the keys deleted here only Bottom3 is in the seed. If it stayed, the bottom margin would
    // show 150 instead of the default 185.
    for (const char* key : {"Top", "Bottom3"})
        file.deleteKey("PageMargins", key);
    file.deleteKey("editShipTo", "TabPosition");
    file.deleteKey("editShipTo", "Value");
    file.deleteKey("BillShip", "FontStyle");
    file.deleteKey("Envelope", "CustomerAddrTopPos");
    auto dialog = open();
    // The cases run in this order and share one dialog. The ship to style case reads the preview
    // that the ship to tab case has selected, so it must stay after it.
    const struct {
        const char* what;
        // Clicks its way to the control and returns what it then shows, so the same call also
        // exercises the clicks that must not write.
        std::function<QString()> shown;
        QString printed;
    } cases[] = {
        {"top margin", [&] { dialog->radiobtnTop->click(); return QString::number(dialog->SpinEdit6->value()); }, "120"},
        {"bottom margin", [&] { dialog->radiobtnBottom->click(); return QString::number(dialog->SpinEdit6->value()); }, "185"},
        {"ship to tab", [&] {
             dialog->ShowPage(TReportCustomizeForm::Page::InvoiceContents);
             dialog->invContentsButtons->button(1)->click();
             return QString::number(dialog->SpinEdit5->value());
         }, "19"},
        {"ship to style", [&] { return QString::number(dialog->RichEdit1->font().bold()); }, "0"},
        {"envelope lines from top", [&] { dialog->radiobtnLinesFromTop->click(); return dialog->Edit2->text(); }, "5"},
    };
    // Taken after the deletions, which change the file themselves, so only the clicks below are
    // measured.
    const std::string before = fileBytes(settingsFile());
    for (const auto& c : cases)
        EXPECT_EQ(c.shown(), c.printed) << c.what;
    EXPECT_EQ(fileBytes(settingsFile()), before);
}

TEST_F(CustomizeTest, BottomMarginOfAFormatWithoutOneIsFixed)
{
    // Stored before the dialog opens and before the snapshot, so that the write is not mistaken
    // for one by the dialog. Format 7 has no bottom margin of its own: the field shows 185, not
    // the seeded 150 of Bottom3, and is locked.
    settings().writeInteger("PageMargins", "CurrentFormat", 7);
    const std::string before = fileBytes(settingsFile());
    auto dialog = open();
    dialog->radiobtnBottom->click();
    EXPECT_FALSE(dialog->SpinEdit6->isEnabled());
    EXPECT_EQ(dialog->SpinEdit6->value(), 185);
    dialog->radiobtnTop->click();
    // The lock belongs to the bottom margin only; switching to the top margin frees the shared
    // field again.
    EXPECT_TRUE(dialog->SpinEdit6->isEnabled());
    EXPECT_EQ(fileBytes(settingsFile()), before);
}

TEST_F(CustomizeTest, AnUnreadableLogoIsReportedAndNotStored)
{
    testsupport::MessageRecorder messages;
    auto dialog = open();
    // The name looks like a JPEG but the content is plain text, so the refusal must come from
    // reading the file and not from its extension.
    std::ofstream(folder() / "broken.jpg") << "not a picture";
    dialog->chooseLogo(QString::fromStdString((folder() / "broken.jpg").string()));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(read("Logo", "Name"), "<missing>");

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString good = QString::fromStdString((folder() / "logo.png").string());
    ASSERT_TRUE(picture.save(good));
    dialog->chooseLogo(good);
    // The full path is stored, not just the file name. The same dialog accepts this picture right
    // after refusing the broken one.
    EXPECT_EQ(read("Logo", "Name"), good.toStdString());
    EXPECT_EQ(dialog->editImageFileName->text(), good);
    EXPECT_FALSE(dialog->Image1->pixmap().isNull());
}

TEST_F(CustomizeTest, MetafileLogosAreShownAndDamagedOnesReported)
{
    const char* source = std::getenv("BEXA_SOURCE_DIR");
    // Falls back to the current directory when the variable is not set. The script receives the
    // test folder as its argument, and the files named below are looked up there.
    const auto script = std::filesystem::path(source ? source : ".") / "invoice" / "tests" / "layout" / "metafile_logos.py";
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/python3"),
                 {QString::fromStdString(script.string()), QString::fromStdString(folder().string())});
    // Waiting comes first because the exit code means something only once the process has
    // finished.
    ASSERT_TRUE(writer.waitForFinished(bexa::test::patienceMs));
    ASSERT_EQ(writer.exitCode(), 0);
    struct LogoCase {
        const char* file;
        bool readable;
    };
    const LogoCase cases[] = {{"logo.wmf", true}, {"logo.emf", true}, {"truncated.wmf", false}, {"damaged.emf", false}};
    for (const LogoCase& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::MessageRecorder messages;
        auto dialog = open();
        const QString file = QString::fromStdString((folder() / c.file).string());
        dialog->chooseLogo(file);
        EXPECT_EQ(messages.messages.empty(), c.readable);
        // The settings file is kept between cases, so after logo.emf its name is still stored
        // while the two damaged files are tried. The check therefore compares with the case's own
        // file instead of expecting a missing key.
        EXPECT_EQ(read("Logo", "Name") == file.toStdString(), c.readable);
        const QImage shown = dialog->Image1->pixmap().toImage();
        // The readable logos are red at their centre. The null test comes first, so no pixel is
        // read from an empty image.
        EXPECT_EQ(!shown.isNull() && shown.pixelColor(shown.rect().center()) == QColor(Qt::red), c.readable);
    }
}

TEST_F(CustomizeTest, PagesSetTheHelpTopic)
{
    auto dialog = open();
    // Indexed by tab position. The topics do not rise with the pages: page 3 has 28 after 29, and
    // page 5 has 30 after 31.
    const std::array<int, 6> topics{26, 27, 29, 28, 31, 30};
    for (int page = 0; page < 6; ++page) {
        dialog->PageControl1->setCurrentIndex(page);
        EXPECT_EQ(dialog->helpTopic(), topics[static_cast<std::size_t>(page)]);
    }
}

TEST_F(CustomizeTest, TheResolutionArrowsStandBesideTheirNumber)
{
    auto dialog = open();
    dialog->ShowPage(TReportCustomizeForm::Page::PrintSpecifications);
    // Lets pending layout work finish, so that the heights compared below are those of the shown
    // page.
    QApplication::processEvents();
    EXPECT_LE(dialog->UpDown3->height(), 2 * dialog->editDPI->height());
}

} // namespace
} // namespace bexa
