/*
 * Drives the customer label form through its buttons and change handlers, then checks the widgets,
 * the report engine behind them and the printed output. A test writes a customer file, builds the
 * form from it, and activates or shows the form before reading its state. Printing is checked from
 * outside: a hook stands in for the print dialog and names a PDF, two command line tools read that
 * PDF back, and the word boxes found are compared with label rectangles worked out from the
 * stock's geometry. Locale, program folder, page size and print hook are process-wide, so the
 * fixture sets them for each test.
 */
#include "dataeditor/PreviewToolPanel.h"
#include "dataeditor/TLabelForm.h"

#include "dataeditor/tests/DataFixture.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "report/ReportPrintDialog.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "tests/Patience.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace bexa {
namespace {

using test::writeDataFile;

// A word pdftotext found, in points from the page's top-left corner.
struct Word {
    // Counts from 1, as pdfWords stores the zero-based piece number plus one.
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Returns what the program wrote to standard output. A timeout is recorded with EXPECT because the
// fatal ASSERT macros only compile in functions returning void; the caller then goes on with
// whatever output was read.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(bexa::test::patienceMs)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Has pdftotext write its word boxes to standard output (the "-" argument) and turns each match
// into a Word. The text is kept as it stands in the markup, with no entities decoded.
std::vector<Word> pdfWords(const std::filesystem::path& pdf)
{
    static const QRegularExpression wordPattern(
        R"x(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)x");
    const QString bbox = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    std::vector<Word> words;
    // The word elements carry no page number, so it comes from the position of the piece they lie
    // in. A two-page file splits into three pieces; the last holds only closing markup and adds no
    // words.
    const QStringList pages = bbox.split(QStringLiteral("</page>"));
    for (int page = 0; page < pages.size(); ++page) {
        for (auto it = wordPattern.globalMatch(pages[page]); it.hasNext();) {
            const auto m = it.next();
            words.push_back({page + 1, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
    }
    return words;
}

// Gives 0 when the output has no "Pages:" line, since an absent capture is an empty string and
// toInt turns that into 0.
int pdfPages(const std::filesystem::path& pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())})).captured(1).toInt();
}

// A label's rectangle in points, from a stock's geometry in inches.
struct LabelRect {
    double left, top, right, bottom;
};

// Places a zero-based label index on its page, filling each row from left to right. With 10 rows,
// 3 columns, a left margin of 0.188, width 2.625 and spacing 0.124, index 31 wraps to 1: column 1,
// row 0, so left is (0.188 + 2.749) * 72, about 211.5 points. Rows and columns must not be zero,
// as both are divisors.
LabelRect labelRect(const LabelGeometry& g, int index)
{
    const int perPage = g.rows * g.columns;
    // % and / have equal precedence and group from the left, so the index is first reduced to its
    // place on the page.
    const int column = index % perPage % g.columns;
    const int row = index % perPage / g.columns;
    const double left = (g.leftMargin + column * (g.labelWidth + g.spacing)) * 72;
    const double top = (g.topMargin + row * (g.labelHeight + g.gap)) * 72;
    return {left, top, left + g.labelWidth * 72, top + g.labelHeight * 72};
}

class TLabelFormTest : public ::testing::Test {
protected:
    TLabelFormTest()
    {
        // Members are initialised before this body runs, so folder already exists when its path is
        // handed on below.
        LocaleInfo::setCurrent(LocaleInfo::us());
        ProgramFolder::setForTesting(folder.path());
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    }
    // The hook outlives the test body, and one test's hook refers to a local variable of that
    // body, so it must be cleared here.
    ~TLabelFormTest() override { ReportPrintDialog::setPrintHookForTesting({}); }

    // Customers "Cust<i> Name<i>" with address lines "Street<i>" and "Town<i>".
    void writeCustomers(int count, const std::string& extra = {})
    {
        std::string json = "[";
        for (int i = 0; i < count; ++i) {
            // Starting at 100 lets a test recover the record index from a printed word by
            // subtracting 100.
            const std::string n = std::to_string(100 + i);
            json += (i ? "," : "") + std::string(R"([")") + "Cust" + n + " Name" + n + R"(","Street)" + n
                    + R"(","Town)" + n + R"("])";
        }
        // The extra text goes in after the last customer, so it must bring its own leading comma
        // and needs a count of at least 1.
        json += extra + "]";
        writeDataFile(customerFile, json);
    }
    // Reads customerFile, so the test must have written it first. The form comes back neither
    // shown nor activated.
    std::unique_ptr<TLabelForm> loadedForm()
    {
        auto form = std::make_unique<TLabelForm>();
        const CustomerFile customers(customerFile);
        form->LoadCustomers(customers, customerFile);
        return form;
    }
    // Prints the whole sheet to a PDF print file through the Print button.
    void printTo(TLabelForm& form, const std::filesystem::path& pdf)
    {
        // The path is captured by value because the hook stays installed after this function
        // returns. It must be in place before the click, which asks it for the print choice.
        ReportPrintDialog::setPrintHookForTesting([pdf](int) {
            ReportPrintDialog::Choice choice;
            choice.fileName = QString::fromStdString(pdf.string());
            return std::optional(choice);
        });
        form.Panel1->btnPrint->click();
    }
    // Saves a picture for a person to look at; nothing compares it. BEXA_BINARY_DIR must be set in
    // the environment.
    void screenshot(QWidget& form, const char* name)
    {
        const QString path = QString::fromUtf8(std::getenv("BEXA_BINARY_DIR")) + "/dataeditor-labels-" + name + ".png";
        EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
    }

    // Must stay declared before customerFile, whose initialiser uses it.
    test::TestCaseFolder folder{"dataeditor-labelform"};
    std::filesystem::path customerFile = folder.path() / "Clients.bwc";
};

TEST_F(TLabelFormTest, LoadsTheCustomersAndNamesThoseWithASixthLineLeftOff)
{
    // Six address lines are one more than this stock's label takes, so this customer alone should
    // be reported.
    writeCustomers(2, R"(,["Zed Full","1","2","3","4","5","6"])");
    auto form = loadedForm();
    EXPECT_EQ(form->windowTitle(), TLabelForm::captionPrefix + QString::fromStdString(customerFile.string()));
    ASSERT_EQ(form->Table().RecordCount(), 3u);
    // Written last in the file yet expected as record 0: the table's order is not the file's
    // order.
    EXPECT_EQ(form->Table().Value(0, "Cust Name"), "Zed Full");
    form->FormActivate();
    EXPECT_EQ(form->LosingLines(), std::vector<std::string>{"Zed Full"});
    // isHidden is used because the window was never shown; isVisible would be false here even for
    // a label that is switched on.
    EXPECT_FALSE(form->labelDropped->isHidden());
    EXPECT_EQ(form->labelDropped->text(),
              QStringLiteral("A label of this stock holds the name and 5 address lines; lines are left off for: Zed Full."));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("Avery5160"));
    EXPECT_EQ(form->ComboBox1->count(), 27);
    EXPECT_EQ(form->Panel1->ComboBox2->currentText(), QStringLiteral("Zoom 100%"));
}

TEST_F(TLabelFormTest, PagesZoomsAndChangesStock)
{
    // One customer more than the 30 labels of a sheet, so there is a second page to move to.
    writeCustomers(31);
    auto form = loadedForm();
    form->show();
    form->FormActivate();
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("Page 1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d:\\d\\d$"))
                    .match(form->statusPanels[1]->text())
                    .hasMatch())
        << form->statusPanels[1]->text().toStdString();
    EXPECT_TRUE(form->labelDropped->isHidden());
    screenshot(*form, "page1");

    form->Panel1->BitBtn4->click();
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("Page 2"));
    // Page 2 is the last page, so this click has to leave the number unchanged.
    form->Panel1->BitBtn3->click();
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("Page 2"));
    form->Panel1->BitBtn2->click();
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("Page 1"));

    form->ComboBox2Change(4);
    EXPECT_EQ(form->ReportWorks1->ZoomPercent(), 60);
    // A Letter page is 8.5 inches wide; at 96 pixels an inch and 60 percent that is 489.6, rounded
    // to 490.
    EXPECT_EQ(form->ReportWorks1->PreviewPage().width(), 490);

    form->ComboBox2Change(0);
    form->ComboBox1Change(Avery5163);
    EXPECT_EQ(form->RWLabels1.LabelType(), Avery5163);
    // At ten labels a page, 31 customers fill three pages and put one label on a fourth.
    EXPECT_EQ(form->ReportWorks1->PageTotal(), 4);
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("Page 1"));
    form->ComboBox1Change(Avery5267);
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("Page 1   (a label of this stock holds 2 of its 6 lines)"));
    form->ComboBox1Change(Avery5163);
    form->ComboBox1Change(Custom);
    EXPECT_EQ(form->RWLabels1.LabelType(), Custom);
    EXPECT_EQ(form->RWLabels1.Columns(), 2);
}

// The notice above the sheet says what a label of the chosen stock holds and names the
// customers who lose lines on it.
TEST_F(TLabelFormTest, TheNoticeFollowsTheStock)
{
    // The customers have six, two, one and no address lines, so "One Line" just fits a stock with
    // room for one, while "Two Lines" just misses.
    writeDataFile(customerFile, R"([["Six Lines","1","2","3","4","5","6"],["Two Lines","Acme","1 Main St"],)"
                                R"(["One Line","Oak"],["No Line"]])");
    auto form = loadedForm();
    form->show();
    const struct {
        TLabelType stock;
        const char* notice;
        std::vector<std::string> losing;
    } cases[] = {
        {Avery5160, "A label of this stock holds the name and 5 address lines; lines are left off for: Six Lines.",
         {"Six Lines"}},
        {Avery5267, "A label of this stock holds the name and 1 address line; lines are left off for: Six Lines, "
                    "Two Lines.",
         {"Six Lines", "Two Lines"}},
        {Avery5163, "A label of this stock holds the name and 5 address lines; lines are left off for: Six Lines.",
         {"Six Lines"}},
    };
    // The roomier stock comes last, which shows that "Two Lines" leaves the notice again after the
    // narrow one.
    for (const auto& c : cases) {
        form->ComboBox1Change(c.stock);
        SCOPED_TRACE(form->ComboBox1->itemText(c.stock).toStdString());
        EXPECT_EQ(form->LosingLines(), c.losing);
        EXPECT_FALSE(form->labelDropped->isHidden());
        EXPECT_EQ(form->labelDropped->text(), QString::fromLatin1(c.notice));
    }
    form->ComboBox1Change(Avery5267);
    screenshot(*form, "avery5267");
}

TEST_F(TLabelFormTest, PrintsAPdfWhoseLabelsLieOnTheStock)
{
    writeCustomers(31);
    auto form = loadedForm();
    form->show();
    form->FormActivate();
    const std::filesystem::path pdf = folder.path() / "labels.pdf";
    printTo(*form, pdf);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 2);

    // Written out here rather than taken from the form, so the printed positions are checked
    // against independent figures.
    const LabelGeometry avery5160{10, 3, 2.625f, 1.0f, 0.5f, 0.188f, 0.124f, 0.0f, false};
    const std::vector<Word> words = pdfWords(pdf);
    int found = 0;
    for (const Word& word : words) {
        static const QRegularExpression numbered(QStringLiteral("^(Cust|Name|Street|Town)(\\d+)$"));
        const auto m = numbered.match(word.text);
        // A word outside the four known kinds ends the test, so stray text on the sheet is caught
        // too.
        ASSERT_TRUE(m.hasMatch()) << word.text.toStdString();
        const int index = m.captured(2).toInt() - 100;
        SCOPED_TRACE(word.text.toStdString());
        // Cust130 has index 30, which gives page 2 and the first label there.
        EXPECT_EQ(word.page, index / 30 + 1);
        const LabelRect label = labelRect(avery5160, index);
        EXPECT_GE(word.xMin, label.left);
        EXPECT_LE(word.xMax, label.right);
        EXPECT_GE(word.yMin, label.top);
        EXPECT_LE(word.yMax, label.bottom);
        // The first word of each line starts 33 screen pixels into the label; the lines
        // stand 14 pixels apart from 6 down.
        const int line = m.captured(1) == QStringLiteral("Street") ? 1 : m.captured(1) == QStringLiteral("Town") ? 2 : 0;
        if (m.captured(1) != QStringLiteral("Name")) {
            EXPECT_NEAR(word.xMin, label.left + 33 * 0.75, 1.5);
            EXPECT_NEAR(word.yMin, label.top + (6 + 14 * line) * 0.75, 3.0);
        }
        ++found;
    }
    // Four words for each customer, 124 in all; without this count, words missing from the print
    // would go unnoticed.
    EXPECT_EQ(found, 31 * 4);
}

TEST_F(TLabelFormTest, EveryStockKeepsEachTextOnItsLabel)
{
    std::string customers = "[";
    for (int i = 0; i < 6; ++i)
        customers += std::string(i ? "," : "") + R"(["Wilhelmina Bartholomew-Featherstonehaugh )" + std::to_string(i)
                     + R"(","Extraordinarily Long Company Name Limited","12345 Northwesternmost Boulevard",)"
                       R"("Apartment 1234","Springfield Heights","Massachusetts 01234","USA"])";
    writeDataFile(customerFile, customers + "]");
    auto form = loadedForm();
    form->show();
    // Stock values double as combo box indexes, so one number selects the stock, names it in the
    // trace and names its PDF.
    for (int stock = Avery5095; stock < Custom; ++stock) {
        SCOPED_TRACE(form->ComboBox1->itemText(stock).toStdString());
        form->ComboBox1Change(stock);
        const std::filesystem::path pdf = folder.path() / ("stock" + std::to_string(stock) + ".pdf");
        printTo(*form, pdf);
        // Taken from the form after the stock change, so the text is measured against the geometry
        // the form itself uses.
        const LabelGeometry geometry = form->RWLabels1.Geometry();
        const std::vector<Word> words = pdfWords(pdf);
        ASSERT_FALSE(words.empty());
        // Every word lies wholly on one label of its page.
        std::set<std::pair<int, int>> used;
        for (const Word& word : words) {
            int on = -1;
            for (int index = 0; index < geometry.rows * geometry.columns && on < 0; ++index) {
                const LabelRect label = labelRect(geometry, index);
                // Half a point of slack on each side absorbs rounding in the reported boxes.
                if (word.xMin >= label.left - 0.5 && word.xMax <= label.right + 0.5 && word.yMin >= label.top - 0.5
                    && word.yMax <= label.bottom + 0.5)
                    on = index;
            }
            EXPECT_GE(on, 0) << word.text.toStdString() << " at " << word.xMin << "," << word.yMin << " page "
                             << word.page;
            // The page is part of the key because a stock with fewer than six labels a page reuses
            // the same index on later pages.
            used.insert({word.page, on});
        }
        // Six customers must occupy six different labels; two sharing one label would make the set
        // smaller.
        EXPECT_EQ(used.size(), 6u);
    }
}

TEST_F(TLabelFormTest, AfterPrintingTheWindowPreviewsAgain)
{
    writeCustomers(31);
    auto form = loadedForm();
    form->show();
    form->FormActivate();
    const std::filesystem::path pdf = folder.path() / "once.pdf";
    printTo(*form, pdf);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(form->ReportWorks1->Destination(), dPreview);
    EXPECT_EQ(form->ReportWorks1->LeftMargin(), 1.0f);
    EXPECT_EQ(form->ReportWorks1->TopMargin(), 1.0f);
    // With the file gone, a later redraw that still went to the print file would create it again,
    // and the check after the three actions below would see it.
    std::filesystem::remove(pdf);

    form->Panel1->BitBtn4->click();
    form->ComboBox2Change(2);
    form->ComboBox1Change(Avery5161);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // The page reached by the click is kept through both the zoom and the stock change.
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("Page 2"));
    EXPECT_FALSE(form->ReportWorks1->PreviewPage().isNull());
}

TEST_F(TLabelFormTest, ACancelledPrintDialogPrintsNothing)
{
    writeCustomers(3);
    auto form = loadedForm();
    int asked = 0;
    // An empty optional stands for a cancelled dialog. The counter proves that the hook was really
    // asked, so the checks that follow cannot pass merely because the click did nothing.
    ReportPrintDialog::setPrintHookForTesting([&](int pageTotal) {
        ++asked;
        EXPECT_EQ(pageTotal, 1);
        return std::optional<ReportPrintDialog::Choice>();
    });
    form->FormActivate();
    form->Panel1->btnPrint->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form->ReportWorks1->Destination(), dPreview);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "rptworks.prn"));
}

} // namespace
} // namespace bexa
