/*
 * Lays out inventory lists from small product files and reads the pages back. Products written as
 * JSON pass through TProductForm and its report into a PDF print file, the preview or a CUPS test
 * queue; pdftotext turns printed pages into text that is searched for part numbers, headings and
 * totals. Tests of the shown window press its buttons, with a hook answering in place of the print
 * dialog. Locale, printer settings, message responder and print hook belong to the whole process,
 * so the fixtures set what they need and take their hooks back out.
 */
#include "dataeditor/PreviewToolPanel.h"
#include "dataeditor/ProductListReport.h"
#include "dataeditor/TProductForm.h"
#include "dataeditor/tests/DataFixture.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleInfo.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/SettingsCatalogue.h"
#include "report/ReportPrintDialog.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "report/tests/PdfFixtures.h"
#include "tests/CupsTestServer.h"
#include "tests/MoneyTable.h"
#include "tests/Patience.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace bexa {
namespace {

// Failures are noted with EXPECT because ASSERT cannot be used in a function that returns a value;
// the caller still gets whatever was printed. The program must be on the path.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(bexa::test::patienceMs)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pathText(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

// pdftotext -layout, one entry per page; ligatures the fonts drew ("fi") as letters.
QStringList pdfPages(const std::filesystem::path& pdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pathText(pdf), QStringLiteral("-")})
                            .normalized(QString::NormalizationForm_KC)
                            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // one. Only that piece is removed; a surplus blank page would still be counted.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The numbers of the products listed on a page, by their part numbers P-nn.
std::vector<int> productsOn(const QString& page)
{
    // The captured digits are read as a decimal number, so "P-01" and "P-1" both give 1.
    static const QRegularExpression partNumber(QStringLiteral("\\bP-(\\d+)\\b"));
    std::vector<int> numbers;
    for (auto it = partNumber.globalMatch(page); it.hasNext();)
        numbers.push_back(it.next().captured(1).toInt());
    return numbers;
}

// Both ends are included: range(20, 39) has twenty numbers.
std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

class ProductListTest : public ::testing::Test {
protected:
    ProductListTest()
    {
        LocaleInfo::setCurrent(LocaleInfo::us());
        // A fixed resolution and paper size keep the page breaks the same whatever printer the
        // machine has.
        ReportPrinter::instance().setResolution(600);
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
        // Message boxes are answered with Ok and their texts kept, so a test does not wait for a
        // click and can check that none came up.
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages << message.text;
            return QMessageBox::Ok;
        });
    }
    ~ProductListTest() override
    {
        // The responder holds a pointer to this fixture and must be gone before the fixture is.
        MessageBoxPort::setResponderForTesting({});
        ReportPrintDialog::setPrintHookForTesting({});
        ReportPrinter::instance().setResolution(std::nullopt);
    }

    // count products P-01, P-02 ... named "Product n", described "Item n", each costing n
    // dollars and a half,
    // with a Tax1 of 7 % and no Tax2; name, when given, replaces every product's name.
    std::filesystem::path productFile(int count, const std::string& name = {})
    {
        std::string json = "[";
        for (int n = 1; n <= count; ++n) {
            // Padded to two digits, as in P-09 and P-10.
            const std::string id = (n < 10 ? "P-0" : "P-") + std::to_string(n);
            // The fields follow in the order part number, name, description, unit cost, Tax1,
            // Tax2; product 3 costs 3.5.
            json += (n > 1 ? "," : "") + std::string("[\"") + id + "\",\""
                    + (name.empty() ? "Product " + std::to_string(n) : name) + "\",\"Item " + std::to_string(n) + "\","
                    + std::to_string(n) + ".5,7,0]";
        }
        const std::filesystem::path file = folder.path() / "Stock.bwp";
        test::writeDataFile(file, json + "]");
        return file;
    }
    SettingsCatalogue settings(const std::string& company = {})
    {
        // The file stays in the folder between calls, and an empty company writes nothing. A name
        // written earlier in the same test therefore still holds unless the file is removed.
        IniFile ini(folder.path() / "bexawiz.ini");
        if (!company.empty())
            ini.writeString("Company", "Value", company);
        return SettingsCatalogue(ini, SettingsReader::DataEditor);
    }
    // The list of file laid out by its window straight into a PDF print file.
    std::filesystem::path printToFile(const std::filesystem::path& file, const SettingsCatalogue& ini)
    {
        const std::filesystem::path pdf = folder.path() / "list.pdf";
        TProductForm form(ini);
        form.SetDataFile(file);
        // Destination and file name have to be set before BuildReport, which lays the list out at
        // once. The window is not shown here.
        form.ReportWorks1->SetDestination(dFile);
        form.ReportWorks1->SetFileName(pathText(pdf));
        form.BuildReport();
        return pdf;
    }

    test::TestCaseFolder folder{"productlist"};
    QStringList messages;
};

TEST_F(ProductListTest, NineteenProductsOnTheFirstPageAndTwentyOnEachFurtherOne)
{
    // The first page holds 19 rows and each later one 20, so 45 products split into 19, 20 and 6.
    // No products still give one page, with the heading and a count of 0.
    const struct {
        int products;
        std::vector<std::vector<int>> pages;
    } cases[] = {
        {0, {{}}},
        {1, {{1}}},
        {19, {range(1, 19)}},
        // The twentieth product opens the second page even when it is the last one.
        {20, {range(1, 19), {20}}},
        {39, {range(1, 19), range(20, 39)}},
        {45, {range(1, 19), range(20, 39), range(40, 45)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.products);
        const std::filesystem::path pdf = printToFile(productFile(c.products), settings("Acme Tools"));
        const int pageCount = static_cast<int>(c.pages.size());
        // The count in the PDF itself is checked as well as the pieces of text, so the two ways of
        // counting have to agree.
        EXPECT_EQ(test::pdfPageCount(pathText(pdf)), pageCount);
        const QStringList pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), pageCount);
        for (int p = 0; p < pageCount; ++p) {
            SCOPED_TRACE(p + 1);
            const QString& page = pages[p];
            EXPECT_EQ(productsOn(page), c.pages[static_cast<std::size_t>(p)]);
            EXPECT_TRUE(page.contains(QStringLiteral("Acme Tools Inventory List")));
            // The list prints the path in lower case, so the expected path is lowered too.
            EXPECT_TRUE(page.contains(pathText(folder.path() / "stock.bwp").toLower())) << page.toStdString();
            EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Part No\\.\\s+Product\\s+Description\\s+Unit Price\\s+Tax 1\\s+Tax 2"))));
            // Nothing but blanks may follow the page number, which makes it the last text of the
            // page.
            EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Page %1\\s*$").arg(p + 1))));
            // The total is printed only on the last page.
            EXPECT_EQ(page.contains(QStringLiteral("Product Count:")), p + 1 == pageCount);
        }
        EXPECT_TRUE(pages.last().contains(QStringLiteral("Product Count: %1").arg(c.products)));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ProductListTest, ARowShowsItsPriceInTheCurrencyFormatAndTaxesInPercent)
{
    ProductRecord product;
    product.ProductID = "W-1";
    product.ProductName = "Widget";
    product.Description = "Blue";
    product.UnitCost = 12.5;
    product.Tax1 = 7;
    product.Tax2 = 0;
    // The row is checked by itself first, then once more as printed, where product 1 costs $1.50.
    EXPECT_EQ(ProductListReport::RowOf(product),
              (QStringList{"W-1", "Widget", "Blue", "$12.50", "7.00%", "0.00%"}));

    const std::filesystem::path file = productFile(1);
    const std::filesystem::path pdf = printToFile(file, settings());
    const QString page = pdfPages(pdf).value(0);
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("P-01\\s+Product 1\\s+Item 1\\s+\\$1\\.50\\s+7\\.00%\\s+0\\.00%"))))
        << page.toStdString();
}

TEST_F(ProductListTest, LargePricesKeepTheirCents)
{
    ProductRecord product;
    for (const std::int64_t cents : MoneyTable::cents()) {
        product.UnitCost = static_cast<double>(cents) / 100;
        // Column 3 is the unit price. value() gives an empty text for a missing column, so a short
        // row fails the comparison instead of stopping the program.
        ASSERT_EQ(ProductListReport::RowOf(product).value(3), QString::fromStdString("$" + MoneyTable::expectedText(cents)))
            << cents;
    }
}

TEST_F(ProductListTest, TheHeadingNamesTheCompanyOrElseTheFileAndTheColumnsTheTaxes)
{
    const std::filesystem::path file = folder.path() / "Stock.BWP";
    const struct {
        std::string company;
        QString heading;
    } cases[] = {
        {"Acme Tools", QStringLiteral("Acme Tools Inventory List")},
        {"", QStringLiteral("stock.bwp Inventory List")},
        {"   ", QStringLiteral("stock.bwp Inventory List")},
    };
    // A company of blanks counts as none, and the heading then falls back on the file's name in
    // lower case. No data file is written for these cases; the titles come from the path and the
    // settings alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        // Without this the company of the case before would still be in the settings when the next
        // one is empty.
        std::filesystem::remove(folder.path() / "bexawiz.ini");
        const ProductListReport::Titles titles = ProductListReport::TitlesOf(settings(c.company), file);
        EXPECT_EQ(titles.heading, c.heading);
        EXPECT_EQ(titles.filePath, pathText(file).toLower());
    }

    // The company left in this file by the last case is only blanks, so the printed heading is
    // again the file's name.
    IniFile(folder.path() / "bexawiz.ini").writeString("Taxes", "Tax1Name", "NY");
    IniFile(folder.path() / "bexawiz.ini").writeString("Taxes", "Tax2Name", "Discount");
    const std::filesystem::path pdf = printToFile(productFile(2), settings());
    const QString page = pdfPages(pdf).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("stock.bwp Inventory List"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Unit Price\\s+NY\\s+Discount")))) << page.toStdString();
}

// Names that wrap make rows taller: a row that would reach the rule above the page number
// goes to the next page, and every product is listed once.
TEST_F(ProductListTest, TallRowsNeverReachThePageFoot)
{
    const std::filesystem::path pdf =
        printToFile(productFile(45, "Extraordinarily long product name wrapping onto lines"), settings());
    // With -bbox each word comes with its box in points, measured from the top of the page, so
    // places on the page can be checked and not just texts.
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pathText(pdf), QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"x(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)x"));
    // The page foot's rule stands one inch above the bottom of the 11 inch page.
    constexpr double FootRule = 10 * 72;
    const QStringList pages = bbox.split(QStringLiteral("</page>"), Qt::SkipEmptyParts);
    // Splitting leaves a tail after the last page, so more than four pieces mean at least four
    // pages, one more than 45 products of normal height need.
    ASSERT_GT(pages.size(), 4);
    std::multiset<int> listed;
    // Stops before the last piece, which is the end of the document and not a page.
    for (qsizetype p = 0; p + 1 < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        QString previous;
        int below = 0;
        for (auto it = word.globalMatch(pages[p]); it.hasNext();) {
            const auto m = it.next();
            const QString text = m.captured(3);
            // A word whose lower edge passes the rule must be "Page" or the number right after it,
            // and its upper edge must be below the rule too. A row crossing the rule fails one of
            // these checks.
            if (m.captured(2).toDouble() > FootRule) {
                ++below;
                EXPECT_TRUE(text == "Page" || (previous == "Page" && text == QString::number(p + 1)))
                    << text.toStdString();
                EXPECT_GT(m.captured(1).toDouble(), FootRule);
            }
            // Kept as a multiset, so that a product listed on two pages shows up as a duplicate.
            if (text.startsWith("P-"))
                listed.insert(text.mid(2).toInt());
            previous = text;
        }
        // Exactly two words stand below the rule: "Page" and its number.
        EXPECT_EQ(below, 2);
    }
    const std::vector<int> all = range(1, 45);
    EXPECT_EQ(listed, std::multiset<int>(all.begin(), all.end()));
    EXPECT_TRUE(pdfPages(pdf).last().contains(QStringLiteral("Product Count: 45")));
}

class ProductFormTest : public ProductListTest {
protected:
    // Showing the window gives its preview real events to work with; the caller owns the form and
    // so decides when it closes.
    std::unique_ptr<TProductForm> shownForm(int products)
    {
        auto form = std::make_unique<TProductForm>(settings("Acme Tools"));
        form->SetDataFile(productFile(products));
        form->show();
        return form;
    }
};

TEST_F(ProductFormTest, PreviewsAtEightyPercentAndTurnsPages)
{
    auto form = shownForm(45);
    TReportWorks& report = *form->ReportWorks1;
    EXPECT_EQ(form->windowTitle(), "Product List");
    EXPECT_EQ(form->Panel1->ComboBox2->currentText(), "Zoom  80%");
    EXPECT_EQ(form->Panel1->ComboBox2->itemText(0), "Zoom 100%");
    EXPECT_EQ(report.ZoomPercent(), 80);
    // 45 products make three pages of 19, 20 and 6.
    EXPECT_EQ(report.PageTotal(), 3);
    EXPECT_EQ(report.CurrentPage(), 1);
    form->Panel1->BitBtn4->click();
    EXPECT_EQ(report.CurrentPage(), 3);
    form->Panel1->BitBtn2->click();
    EXPECT_EQ(report.CurrentPage(), 2);
    EXPECT_EQ(form->statusPage->text(), "Page 2");
    // Each step down the zoom list takes off ten percent, so index 5 is 50%. Letter paper at 96
    // pixels to the inch is 816 by 1056, and half of that is 408 by 528. The zoom keeps page 2 in
    // view.
    form->ComboBox2Change(5);
    EXPECT_EQ(report.ZoomPercent(), 50);
    EXPECT_EQ(report.PreviewPage().size(), QSize(408, 528));
    EXPECT_EQ(report.CurrentPage(), 2);
    form->Panel1->BitBtn1->click();
    EXPECT_EQ(report.CurrentPage(), 1);
    // The picture goes into the folder that BEXA_BINARY_DIR names, which the test run has to set;
    // the test checks only that it could be saved.
    const QString path = QString::fromUtf8(std::getenv("BEXA_BINARY_DIR")) + "/dataeditor-productlist.png";
    form->ComboBox2Change(0);
    EXPECT_TRUE(form->grab().save(path));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ProductFormTest, PrintingGoesOnceToTheChosenFileAndThenBackToThePreview)
{
    auto form = shownForm(45);
    TReportWorks& report = *form->ReportWorks1;
    const std::filesystem::path pdf = folder.path() / "printed.pdf";
    int shownTotal = 0;
    ReportPrintDialog::setPrintHookForTesting([&](int pageTotal) {
        shownTotal = pageTotal;
        // The choice runs from page 2 to 0, which stands for the end of the list. The printer is
        // left empty and a file is named, so the pages go to that file.
        return ReportPrintDialog::Choice{2, 0, {}, pathText(pdf)};
    });
    form->Panel1->btnPrint->click();
    EXPECT_EQ(shownTotal, 3);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    // The first printed page is page 2 of the list and keeps its products; the list is not
    // numbered afresh from the chosen page.
    EXPECT_EQ(productsOn(pages[0]), range(20, 39));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Product Count: 45")));

    // Printing borrows the window's own report, so the destination, all three pages and the
    // margins have to be back afterwards.
    EXPECT_EQ(report.Destination(), dPreview);
    EXPECT_EQ(report.PageTotal(), 3);
    EXPECT_EQ(report.TopMargin(), 0.5f);
    EXPECT_EQ(report.BottomMargin(), 1.0f);
    EXPECT_EQ(report.LeftMargin(), 1.0f);
    EXPECT_EQ(report.RightMargin(), 1.0f);

    // Zooms, page turns and a new size lay the preview out, never the print file.
    std::filesystem::remove(pdf);
    form->ComboBox2Change(3);
    // Turns from page 1 to page 2; the resize after it must lose neither that page nor the 70%
    // zoom.
    form->Panel1->BitBtn3->click();
    form->resize(form->size() + QSize(20, 20));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(report.CurrentPage(), 2);
    EXPECT_EQ(report.ZoomPercent(), 70);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ProductFormTest, ACancelledPrintDialogOnlyLaysThePreviewOutAgain)
{
    auto form = shownForm(3);
    // No value from the hook stands for a dialog that was cancelled.
    ReportPrintDialog::setPrintHookForTesting([](int) { return std::nullopt; });
    form->Panel1->btnPrint->click();
    EXPECT_EQ(form->ReportWorks1->Destination(), dPreview);
    EXPECT_EQ(form->ReportWorks1->PageTotal(), 1);
    std::set<std::string> files;
    // Hidden files are the programs' own notes.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (!entry.path().filename().string().starts_with("."))
            files.insert(entry.path().filename().string());
    }
    // Only the products and the settings the test wrote itself are left, so cancelling made no
    // print file.
    EXPECT_EQ(files, (std::set<std::string>{"Stock.bwp", "bexawiz.ini"}));
}

class ProductListCupsTest : public test::CupsServerTest {
protected:
    void SetUp() override
    {
        CupsServerTest::SetUp();
        // A skip in the base class only leaves the base class's own SetUp. Without this check the
        // code below would go on to set up a printer for a test that will not run.
        if (IsSkipped())
            return;
        LocaleInfo::setCurrent(LocaleInfo::us());
        ReportPrinter::instance().setPrinterName(QString::fromLatin1(test::CupsTestServer::pdfQueue));
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    }
    void TearDown() override
    {
        // The hook and the printer name would otherwise carry over into later tests of the same
        // process.
        ReportPrintDialog::setPrintHookForTesting({});
        ReportPrinter::instance().setPrinterName({});
    }

    test::TestCaseFolder folder{"productlist-cups"};
};

TEST_F(ProductListCupsTest, APrintedListReachesTheQueueOnlyOnce)
{
    const std::filesystem::path file = folder.path() / "stock.bwp";
    std::string json = "[";
    // These part numbers have no leading zero; productsOn reads them just the same.
    for (int n = 1; n <= 45; ++n)
        json += (n > 1 ? ",[\"P-" : "[\"P-") + std::to_string(n) + "\",\"Item\",\"\",1,0,0]";
    test::writeDataFile(file, json + "]");
    TProductForm form(SettingsCatalogue(IniFile(folder.path() / "bexawiz.ini"), SettingsReader::DataEditor));
    form.SetDataFile(file);
    form.show();
    ReportPrintDialog::setPrintHookForTesting([](int) {
        // Page 1 through page 1, sent to the queue and not to a file.
        return ReportPrintDialog::Choice{1, 1, QString::fromLatin1(test::CupsTestServer::pdfQueue), {}};
    });
    form.Panel1->btnPrint->click();
    // The server prints in its own time, so its output can be looked at only once the queue is
    // idle.
    ASSERT_TRUE(cups().waitUntilIdle(test::CupsTestServer::pdfQueue, std::chrono::seconds(20)));
    const std::filesystem::path printed = cups().outputFile(test::CupsTestServer::pdfQueue);
    ASSERT_TRUE(std::filesystem::exists(printed));
    // Only the chosen page may arrive, though the list has three; it holds the first 19 products.
    EXPECT_EQ(test::pdfPageCount(pathText(printed)), 1);
    EXPECT_EQ(productsOn(pdfPages(printed).value(0)), range(1, 19));

    // With the output removed, a second job would show itself by writing a new file. Turning the
    // page and zooming lay the list out again and must do so in the preview only.
    std::filesystem::remove(printed);
    form.Panel1->BitBtn3->click();
    form.ComboBox2Change(1);
    // Waits again before looking, so that a job sent by mistake would have had time to write its
    // file.
    ASSERT_TRUE(cups().waitUntilIdle(test::CupsTestServer::pdfQueue, std::chrono::seconds(20)));
    EXPECT_FALSE(std::filesystem::exists(printed));
    EXPECT_EQ(form.ReportWorks1->CurrentPage(), 2);
}

} // namespace
} // namespace bexa
