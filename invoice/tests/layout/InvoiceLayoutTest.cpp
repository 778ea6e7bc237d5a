/*
 * Prints invoices, envelopes and digests through the form and examines the resulting PDF: its text
 * page by page, word positions, fonts, images and paper size. A table of cases feeds check, which
 * writes the settings, builds the document, prints it and matches regular expressions against the
 * text. Separate tests cover the preview, the form's start, logos and an amount too large to
 * print. SetUp files the overflow notations and the digest log once per test, so the cases of the
 * table share them, while check deletes the settings file before each case.
 */
#include "invoice/tests/layout/InvoicePrintFixture.h"

#include "invoice/InvoiceFormats.h"
#include "invoice/TInvoiceForm.h"
#include "platform/core/Formatting.h"
#include "records/DataFile.h"
#include "report/TReportWorks.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <cstdlib>

namespace bexa::testsupport {
namespace {

// A pattern found on page `page` (from 0), or anywhere for -1.
struct Expected {
    // Index into the list of pages, so page 0 is the one printed as "Page 1 of". check uses it
    // only after the number of pages has been confirmed.
    int page;
    QString pattern;
};

// One document to print and what its text must and must not contain. Designated initializers have
// to follow the order of these fields, and the default values let a case name only the fields it
// needs. The document has no usable default: check calls it without testing it, so a case must
// supply one.
struct PrintCase {
    std::string name{};
    // Counts from 0, one below the number in the case names: format 6 is I-7 and format 7 is I-8.
    int format = 0;
    // Runs on an emptied settings file before the document is built. A case that leaves it out
    // prints with the defaults.
    std::function<void(IniFile&)> settings{};
    // A function and not a finished document, so that a digest opens its log and item files only
    // when its own case runs.
    std::function<InvoiceDocument()> document{};
    // Receives the form once it exists. Reprint texts must be written here, since constructing the
    // form clears them in the settings.
    std::function<void(TInvoiceForm&)> prepare{};
    // The exact number of pages. For invoices it counts a last page that holds only totals: five
    // items at five a page need two pages.
    int pages = 1;
    std::vector<Expected> present{};
    // Searched in the text of the whole document. These are regular expressions too, so a literal
    // dot, dollar sign or bracket needs a backslash.
    std::vector<QString> absent{};
};

// Page -1 makes check search the joined text of the document instead of a single page.
Expected any(const char* pattern)
{
    return {-1, QString::fromUtf8(pattern)};
}

Expected onPage(int page, const char* pattern)
{
    return {page, QString::fromUtf8(pattern)};
}

std::vector<TLineItem> itemsCosting1To(int n)
{
    // Costs that rise by one give each page its own sum. At five a page the pages come to 15, 40,
    // 65 and 90, so for 21 items page 4 shows 90.00 of its own and carries forward 15 + 40 + 65 =
    // 120.00. A wrong item or page in a subtotal therefore changes the number.
    std::vector<TLineItem> items;
    for (int i = 1; i <= n; ++i)
        items.push_back(InvoicePrintFixture::item("Item" + Format::intToStr(i), 1, i));
    return items;
}

const std::string NotationsFull =
    "Deliver to the rear loading dock between eight and noon on weekdays, ring the bell twice TAILWORDS";
// The cut falls inside a word, after "ring th", so the bell and TAILWORDS can reach the paper only
// by way of the overflow record. It is built from NotationsFull and must stay below it, because
// globals of one source file are initialized in the order of their definitions.
const std::string Notations76Head = NotationsFull.substr(0, 76);

TDigestRow digestRow(const std::string& number, const std::string& customer, int day)
{
    // The amount is left at zero on purpose of the digest cases: the $21.40 they expect for D-1
    // can come only from the filed records. The 1 is the number shown under Items, and the day
    // must be valid for December.
    return TDigestRow{number, 1, customer, DateTime::encodeDate(2026, 12, day), "Net 30", Money()};
}

// Three filed invoices: 21.40 due in full, 6.00 with 2.00 paid, 100.00 with 10 % off.
void fileDigestLog()
{
    // The digest helper opens the same two names again, so the names here and there must agree.
    // Log and items are joined by the invoice number that the lambda writes into both records.
    LogFile log = OpenLogFile("12-2026.bwl");
    ItemFile items = OpenItemFile("12-2026.bwi");
    // A positive credit is an amount and a negative one a percentage. D-1 comes to 20.00 plus 7 %
    // = 21.40. D-2 is 5.00 + 1.00 shipping = 6.00, less 2.00 = 4.00 due. D-3 is 100.00 less 10 % =
    // 90.00 due. Sales are counted before credits, 127.40 together, and the amounts due add up to
    // 115.40.
    const auto file = [&](const std::string& number, double shipping, double credit, long double cost,
                          long double tax1) {
        InvoiceRecord record;
        record.InvoiceNumber = number;
        record.ShippingCost = shipping;
        record.Credit = credit;
        log.append(record);
        InvoiceItemRecord item;
        item.InvoiceNumber = number;
        item.Quantity = 1;
        item.UnitCost = cost;
        item.Tax1 = tax1;
        items.append(item);
    };
    file("D-1", 0, 0, 20, 7);
    file("D-2", 1, 2, 5, 0);
    file("D-3", 0, -10, 100, 0);
}

InvoiceDocument digest(std::vector<TDigestRow> rows, bool withLog = true)
{
    InvoiceDocument document;
    document.FDocumentMode = dmDigest;
    // The count is taken before the rows are moved away in the next statement; after the move the
    // size of rows could no longer be relied on.
    document.FItemCount = static_cast<int>(rows.size());
    document.FDigestRows = std::move(rows);
    document.FDigestTitle = "December";
    document.FCompanyLines = {"Seller Ltd", "1 Main Street", "", "", "", ""};
    // Without the two files the rows still print, but there is nothing to work amounts out from,
    // so the sales total is expected to be $0.00.
    if (withLog) {
        document.FLogFile.emplace(OpenLogFile("12-2026.bwl"));
        document.FItemFile.emplace(OpenItemFile("12-2026.bwi"));
    }
    return document;
}

class InvoiceLayoutTest : public InvoicePrintFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the records are added. This runs once per test and
        // not once per printed case.
        InvoicePrintFixture::SetUp();
        OverflowFile overflow = OpenOverflowFile(OverflowFileName);
        // This record is bait: notations of 75 characters must print as they are, so its TAILWORDS
        // must not appear on invoice 1075. The record for 1076 is the one that must be used.
        overflow.append(OverflowRecord{"1075", std::string(75, 'x') + " TAILWORDS", "UPS"});
        overflow.append(OverflowRecord{"1076", NotationsFull, "UPS"});
        fileDigestLog();
    }

    // Prints one case and compares its text. The order matters: old settings go first, new ones
    // are written before the form reads them, and the page count is checked before pages are
    // picked by index. Failed patterns are only recorded, so one run reports each of them together
    // with the text that was searched.
    void check(const PrintCase& printCase)
    {
        SCOPED_TRACE(printCase.name);
        // Otherwise a setting such as MaxLineItems would carry over from the case before and
        // change the page count of this one.
        std::filesystem::remove(settingsFile());
        IniFile ini = settings();
        if (printCase.settings)
            printCase.settings(ini);
        const auto pdf = print(printCase.document(), printCase.format, printCase.prepare);
        const QStringList printed = pages(pdf);
        // The form feed between pages lets a pattern stay on one page: [^\f]* cannot run across a
        // page break. A plain \s can, because it also matches a form feed.
        const QString all = printed.join(QLatin1Char('\f'));
        // A wrong count leaves check at once, which keeps printed.at below within its range. The
        // caller's loop still goes on with the next case.
        ASSERT_EQ(printed.size(), printCase.pages) << all.toStdString();
        for (const Expected& expected : printCase.present) {
            const QRegularExpression pattern(expected.pattern);
            const QString& where = expected.page < 0 ? all : printed.at(expected.page);
            EXPECT_TRUE(pattern.match(where).hasMatch())
                << "missing " << expected.pattern.toStdString() << " in\n" << where.toStdString();
        }
        // Matching the text cannot show words that overlap or lie off the page, so each case also
        // has to come back from this position check with an empty list.
        const QStringList misplaced = misplacedWords(pdf);
        EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(QLatin1Char('\n')).toStdString();
        for (const QString& absent : printCase.absent)
            EXPECT_FALSE(QRegularExpression(absent).match(all).hasMatch())
                << "unexpected " << absent.toStdString() << " in\n" << all.toStdString();
    }

    // Counts the raster images embedded in the PDF. A logo drawn as vectors does not count, which
    // is how the metafile test tells the two apart.
    static int imageCount(const std::filesystem::path& pdf)
    {
        const QStringList lines = run(QStringLiteral("pdfimages"),
                                      {QStringLiteral("-list"), QString::fromStdString(pdf.string())})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // pdfimages prints two heading lines, the column names and a rule, before the images. A
        // PDF without images thus gives 2 - 2 = 0. The empty piece after the last line break has
        // already been skipped.
        return static_cast<int>(lines.size()) - 2;
    }

    // Pure red pixels of the first page drawn at 36 dots an inch.
    static int redPixels(const std::filesystem::path& pdf)
    {
        const QString stem = QString::fromStdString((pdf.parent_path() / "page").string());
        // With -singlefile pdftoppm adds no page number to the stem, so the picture is simply
        // page.png beside the PDF. A later call in the same folder replaces it.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()), stem});
        const QImage page(stem + QStringLiteral(".png"));
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor pixel = page.pixelColor(x, y);
                // The comparison adds 1 or 0. The limits leave room for slight colour differences
                // but drop the paler pixels that smoothing makes along the edges.
                red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
            }
        return red;
    }
};

// Two Widgets at $10.00, so the goods come to $20.00 before taxes. A negative tax2 serves as a
// discount in percent.
InvoiceDocument oneItem(double tax1, double tax2)
{
    return InvoicePrintFixture::invoice({InvoicePrintFixture::item("Widget", 2, 10.0, tax1, tax2)});
}

std::vector<PrintCase> printCases()
{
    // With 7 % tax the single item comes to 20.00 + 1.40 = 21.40. A discount is taken off before
    // the first tax: 20.00 - 2.00 = 18.00, 7 % of it is 1.26, total 19.26. I-7 shows the discount
    // in the row and has a subtotal of 18.00; I-1 keeps 20.00 and prints the discount as Tax 2. A
    // positive second tax is not itself taxed: 20.00 + 2.00 + 1.40 = 23.40.
    std::vector<PrintCase> cases{
        {.name = "tax 1 on one item",
         .document = [] { return oneItem(7, 0); },
         .present = {any(R"(2\s+ID-Widget\s+Widget\s+About Widget\s+\$10\.00\s+\$20\.00)"),
                     any(R"(SubTotal:\s+\$20\.00)"), any(R"(Tax 1:\s+\$1\.40)"),
                     any(R"(Total Due:\s+\$21\.40)"), any(R"(Credit:\s+\(\$0\.00\))")},
         .absent = {"Tax 2:", "Page "}},
        {.name = "discount folded into the rows of I-7",
         .format = 6,
         .document = [] { return oneItem(7, -10); },
         .present = {any(R"(Widget\s+2\s+About Widget\s+\$10\.00\s+10%\s+\$18\.00)"),
                     any(R"(SubTotal:\s+\$18\.00)"), any(R"(Tax 1:\s+\$1\.26)"),
                     any(R"(Total Due:\s+\$19\.26)"), any(R"(No\. 1001)"), any(R"(DATE: Dec 15, 2026)")},
         .absent = {"Tax 2:", "INVOICE NUMBER"}},
        {.name = "discount as a second tax in I-1",
         .document = [] { return oneItem(7, -10); },
         .present = {any(R"(\$10\.00\s+\$20\.00)"), any(R"(SubTotal:\s+\$20\.00)"),
                     any(R"(Tax 2:\s+\(\$2\.00\)\s*\n[^\n]*Tax 1:\s+\$1\.26)"),
                     any(R"(Total Due:\s+\$19\.26)")}},
        {.name = "a positive second tax in I-7 is a tax, not a negative discount",
         .format = 6,
         .document = [] { return oneItem(7, 10); },
         .present = {any(R"(Widget\s+2\s+About Widget\s+\$10\.00\s+0%\s+\$20\.00)"),
                     any(R"(SubTotal:\s+\$20\.00)"),
                     any(R"(Tax 2:\s+\$2\.00\s*\n[^\n]*Tax 1:\s+\$1\.40)"),
                     any(R"(Total Due:\s+\$23\.40)")},
         .absent = {"-10%", "\\$18\\.00", "\\$22\\.00"}},
        {.name = "a discount and a tax on two rows of I-8",
         .format = 7,
         .document =
             [] {
                 // Widget is discounted to 18.00 and taxed 1.26; Gadget keeps its 50.00 and is
                 // taxed 4 % = 2.00. The subtotal is 68.00 and the total 68.00 + 1.26 + 2.00 =
                 // 71.26. Each row decides for itself whether its second rate is a discount.
                 InvoiceDocument document = oneItem(7, -10);
                 document.FLineItems.push_back(InvoicePrintFixture::item("Gadget", 1, 50, 0, 4));
                 // The count is stored apart from the list, so it has to be raised together with
                 // the item added.
                 document.FItemCount = 2;
                 return document;
             },
         .present = {any(R"(Widget\s+2\s+About Widget\s+\$10\.00\s+10%\s+\$18\.00)"),
                     any(R"(Gadget\s+1\s+.*\$50\.00\s+0%\s+\$50\.00)"),
                     any(R"(SubTotal:\s+\$68\.00)"), any(R"(Tax 2:\s+\$2\.00)"),
                     any(R"(Total Due:\s+\$71\.26)")},
         .absent = {"-4%", "-10%"}},
        {.name = "credit of ten percent",
         .document =
             [] {
                 InvoiceDocument document = oneItem(7, 0);
                 // The percentage is taken from the total with tax: 10 % of 21.40 is 2.14, which
                 // leaves 19.26.
                 document.FCredit = Credit::percentage(10);
                 return document;
             },
         .present = {any(R"(Credit \(Dec 01, 2026\):\s+\(\$2\.14\))"), any(R"(Total Due:\s+\$19\.26)")}},
        {.name = "credit amount above the total",
         .document =
             [] {
                 InvoiceDocument document = oneItem(7, 0);
                 // 25.00 against 21.40 leaves 3.60 in the customer's favour. It prints as a
                 // positive Account Balance in place of Total Due.
                 document.FCredit = Credit::amount(Money(25));
                 return document;
             },
         .present = {any(R"(\(\$25\.00\))"), any(R"(Account Balance:\s+\$3\.60)")},
         .absent = {"Total Due"}},
        {.name = "a one-cent credit prints with ShowCredits off",
         .settings = [](IniFile& ini) { ini.writeBool("Report", "ShowCredits", false); },
         .document =
             [] {
                 InvoiceDocument document = oneItem(0, 0);
                 // ShowCredits only hides a credit of zero, as the next case shows. Even the
                 // smallest real credit must print, or the total of 19.99 would not follow from
                 // the lines above it.
                 document.FCredit = Credit::amount(Money(0.01L));
                 return document;
             },
         .present = {any(R"(Credit \(Dec 01, 2026\):\s+\(\$0\.01\))"), any(R"(Total Due:\s+\$19\.99)")}},
        {.name = "no credit line with ShowCredits off",
         .settings = [](IniFile& ini) { ini.writeBool("Report", "ShowCredits", false); },
         .document = [] { return oneItem(0, 0); },
         .absent = {"Credit"}},
        {.name = "shipping to the cent, quantities with their decimals, empty lines skipped",
         .document =
             [] {
                 // 1.25 x 3.50 = 4.375 is rounded to 4.38, and 0.125 x 8.00 = 1.00, so the
                 // subtotal is 5.38. With shipping of 1,234.56 the total is 1,239.94. Ghost has
                 // quantity 0 and must leave no row, whatever its price. The absent E+ makes sure
                 // that no number is printed with an exponent.
                 InvoiceDocument document =
                     InvoicePrintFixture::invoice({InvoicePrintFixture::item("Gadget", 1.25L, 3.5), InvoicePrintFixture::item("Ghost", 0, 99), InvoicePrintFixture::item("Bolt", 0.125L, 8)});
                 document.FShipping = Money(1234.56L);
                 return document;
             },
         .present = {any(R"(1\.25\s+ID-Gadget[^\n]*\$3\.50\s+\$4\.38)"), any(R"(0\.125\s+ID-Bolt[^\n]*\$1\.00)"),
                     any(R"(SubTotal:\s+\$5\.38)"), any(R"(Shipping:\s+\$1,234\.56)"),
                     any(R"(Total Due:\s+\$1,239\.94)")},
         .absent = {"Ghost", "E\\+"}},
        {.name = "an estimate",
         .document =
             [] {
                 InvoiceDocument document = oneItem(7, 0);
                 // The title reaches two places: the heading prints it in capitals before the
                 // number, and the total is labelled Estimate instead of Total Due.
                 document.FDocumentTitle = "Rough Estimate";
                 return document;
             },
         .present = {any(R"(Estimate:\s+\$21\.40)"), any("ROUGH ESTIMATE NUMBER: 1001")},
         .absent = {"Total Due"}},
        {.name = "five items on five-item pages",
         .settings = [](IniFile& ini) { ini.writeInteger("InvoiceFormat", "MaxLineItems", 5); },
         .document = [] { return InvoicePrintFixture::invoice(itemsCosting1To(5)); },
         .pages = 2,
         .present = {onPage(0, R"(Printed on Dec 17, 2026)"), onPage(0, R"(Page\s+1 of\s+2)"),
                     onPage(0, R"(Subtotal \(5 Items\):\s+\$15\.00)"), onPage(1, R"(Page\s+2 of\s+2)"),
                     onPage(1, R"(SubTotal \(5 Items\):\s+\$15\.00)"), onPage(1, R"(Total Due:\s+\$15\.00)"),
                     onPage(1, "Bill To")},
         .absent = {"Forward"}},
        {.name = "eleven items on five-item pages",
         .settings = [](IniFile& ini) { ini.writeInteger("InvoiceFormat", "MaxLineItems", 5); },
         .document = [] { return InvoicePrintFixture::invoice(itemsCosting1To(11)); },
         .pages = 3,
         .present = {onPage(0, R"(Page\s+1 of\s+3)"), onPage(0, R"(Subtotal \(5 Items\):\s+\$15\.00)"),
                     onPage(1, R"(Page\s+2 of\s+3)"), onPage(1, R"(Forward \(Page 1\):\s+\$15\.00)"),
                     onPage(1, R"(Total \(Page 2\):\s+\$40\.00)"),
                     onPage(1, R"(Subtotal \(10 Items\):\s+\$55\.00)"), onPage(2, "ID-Item11"),
                     onPage(2, R"(Page\s+3 of\s+3)"), onPage(2, R"(SubTotal \(11 Items\):\s+\$66\.00)"),
                     onPage(2, R"(Total Due:\s+\$66\.00)")}},
        {.name = "each full page carries forward the pages before it",
         .settings = [](IniFile& ini) { ini.writeInteger("InvoiceFormat", "MaxLineItems", 5); },
         .document = [] { return InvoicePrintFixture::invoice(itemsCosting1To(21)); },
         .pages = 5,
         .present = {onPage(1, R"(Forward \(Page 1\):\s+\$15\.00)"),
                     onPage(2, R"(Forward \(Page 1, 2\):\s+\$55\.00)"),
                     onPage(3, R"(Forward \(Page 1, 2, 3\):\s+\$120\.00)"),
                     onPage(3, R"(Total \(Page 4\):\s+\$90\.00)")},
         .absent = {"Forward \\(Page 1, 2, 3, 4"}},
        {.name = "a small bottom margin keeps footers and totals on the paper",
         .settings =
             [](IniFile& ini) {
                 // Five rows to a page together with a low bottom margin bring the page footers
                 // and the totals close to the paper's edge, where the position check would report
                 // words that leave it.
                 ini.writeInteger("InvoiceFormat", "MaxLineItems", 5);
                 ini.writeInteger("PageMargins", "Bottom1", 100);
             },
         .document =
             [] {
                 std::vector<TLineItem> items = itemsCosting1To(11);
                 // Only the last item, at 11.00, is taxed: 66.00 + 1.10 + 4.00 shipping = 71.10.
                 // Tax and shipping add lines to the totals block and so make it taller.
                 items.back().Tax1 = 10;
                 InvoiceDocument document = InvoicePrintFixture::invoice(std::move(items));
                 document.FShipping = Money(4);
                 return document;
             },
         .pages = 3,
         .present = {onPage(0, R"(Subtotal \(5 Items\):\s+\$15\.00)"),
                     onPage(1, R"(Forward \(Page 1\):\s+\$15\.00)"),
                     onPage(1, R"(Subtotal \(10 Items\):\s+\$55\.00)"),
                     onPage(2, R"(Credit:\s+\(\$0\.00\)\s*\n\s*Total Due:\s+\$71\.10)")}},
        {.name = "totals and pay coupon without room below the rows go on a page of their own",
         .format = 5,
         .settings = [](IniFile& ini) { ini.writeInteger("InvoiceFormat", "MaxLineItems", 8); },
         .document =
             [] {
                 // At eight a page the 23 rows fill two pages and put seven on the third. There is
                 // a free row there, but not enough height for totals and coupon, so these move to
                 // page 4. The sum is 23 x 24 / 2 = 276.00, with shipping 281.00.
                 InvoiceDocument document = InvoicePrintFixture::invoice(itemsCosting1To(23));
                 document.FShipping = Money(5);
                 return document;
             },
         .pages = 4,
         .present = {onPage(2, "Item23"), onPage(3, R"(SubTotal \(23 Items\):\s+\$276\.00)"),
                     onPage(3, R"(Page\s+4 of\s+4)"),
                     onPage(3, R"(Pay this amount: \$281\.00\s*\n\s*Terms: Net 30)")},
         .absent = {"Please return[^\f]*Item23"}},
        {.name = "rows per page kept within 1 to 13",
         .settings = [](IniFile& ini) { ini.writeInteger("InvoiceFormat", "MaxLineItems", 0); },
         .document = [] { return InvoicePrintFixture::invoice(itemsCosting1To(2)); },
         .pages = 3},
        {.name = "notations of 75 characters print as they are",
         .document =
             [] {
                 // Exactly one character short of the length at which the overflow file is
                 // consulted. The number 1075 does have a record there, so a limit set one too low
                 // would print its TAILWORDS.
                 InvoiceDocument document = oneItem(0, 0);
                 document.FInvoiceNumber = "1075";
                 document.FNotations = std::string(75, 'x');
                 return document;
             },
         .present = {any("x{75}")},
         .absent = {"TAILWORDS"}},
        {.name = "notations of 76 characters are completed from the overflow file",
         .document =
             [] {
                 // At 76 characters the notations count as cut off, and the full text is fetched
                 // under the invoice number. Number and record in SetUp must therefore match.
                 InvoiceDocument document = oneItem(0, 0);
                 document.FInvoiceNumber = "1076";
                 document.FNotations = Notations76Head;
                 return document;
             },
         .present = {any("ring the bell twice TAILWORDS")}},
        {.name = "notations as a table",
         .document =
             [] {
                 InvoiceDocument document = oneItem(0, 0);
                 // Six titled pairs, with a blank piece between them that is dropped. A table row
                 // holds five pairs, so Dock and its 7 start a second row below.
                 document.FNotations = "PO=1234&Job=Roof& &A=1&B=2&C=3&Dock=7";
                 return document;
             },
         .present = {any(R"(PO\s+Job\s+A\s+B\s+C)"), any(R"(1234\s+Roof\s+1\s+2\s+3)"), any(R"(Dock\s*\n\s*7)")}},
        {.name = "customer ID with its own format",
         .settings =
             [](IniFile& ini) {
                 // The customer ID line has to be switched on before its format can show. Format 3
                 // is expected to give FD (AWC), which agrees with the initials of Front Desk and
                 // Acme Widget Corporation.
                 ini.writeBool("Suppression", "CustomerID", false);
                 ini.writeInteger("Formats", "CustomerID", 3);
             },
         .document = [] { return oneItem(0, 0); },
         .present = {any(R"(Shipped: UPS\s+Customer: FD \(AWC\)\s+Terms: Net 30)")}},
        {.name = "reprint notice, terms and message",
         .document = [] { return oneItem(0, 0); },
         .prepare =
             [](TInvoiceForm& form) {
                 // Written through the form's own settings, after its construction has emptied
                 // this section. The same lines in the settings step would be wiped out before
                 // printing. The PAID text replaces the invoice's own terms, hence no Net 30.
                 form.Settings().writeString("Reprint", "Notice", "COPY");
                 form.Settings().writeString("Reprint", "Terms", "PAID");
                 form.Settings().writeString("Reprint", "Message", "Thank you");
             },
         .present = {any("INVOICE - COPY"), any("Terms: PAID"), any(R"(Thank you\s+Total Due:)")},
         .absent = {"Net 30"}},
        {.name = "envelope to the billing address",
         .format = EnvelopeFormat,
         .document = [] { return oneItem(0, 0); },
         .present = {any(R"(Seller Ltd\s*\n\s*1 Main Street\s*\n\s*Springfield)"),
                     any(R"(Billy Payer\s*\n\s*Payer Inc\s*\n\s*2 Bill Road)")},
         .absent = {"Front Desk", "Widget"}},
        {.name = "envelope to the customer without contact and return address",
         .format = EnvelopeFormat,
         .settings =
             [](IniFile& ini) {
                 // Three separate switches: the address comes from the customer instead of the
                 // billing party, the contact name is dropped, and so is the sender's address. The
                 // company name must then be the first line of the address, directly above the
                 // street.
                 ini.writeBool("Envelope", "UseBillingAddress", false);
                 ini.writeInteger("Envelope", "ContactName", 0);
                 ini.writeBool("Suppression", "EnvelopeReturnAddress", true);
             },
         .document = [] { return oneItem(0, 0); },
         .present = {any(R"(Acme Widget Corporation\s*\n\s*3 Ship Lane)")},
         .absent = {"Front Desk", "Seller Ltd", "Billy Payer"}},
    };

    // The days are out of order on purpose, 20, 3 and 11, so the range from Dec 03 to Dec 20 shows
    // that the earliest and latest dates are sought and not just the first and last rows.
    const auto threeRows = [] {
        return std::vector<TDigestRow>{digestRow("D-1", "Alpha", 20), digestRow("D-2", "Beta", 3),
                                       digestRow("D-3", "Gamma", 11)};
    };
    // The lambda threeRows is captured by value, because these cases are called only after
    // printCases has returned; a reference to the local would dangle by then. The title "December"
    // is expected to print as "Dec, 2026", whereas "Acme" in the recurring case prints unchanged.
    const std::vector<PrintCase> digests{
        {.name = "digest of a month",
         .document = [=] { return digest(threeRows()); },
         .present = {any("Sales Digest"), any(R"(Invoice Digest matching "Dec, 2026"\.)"),
                     any("These invoices were created between Dec 03, 2026 and Dec 20, 2026"),
                     any(R"(Total SALES on Invoices: \$127\.40\s+Total currently DUE on Invoices: \$115\.40)"),
                     any(R"(Invoice Number\s+Customer Name\s+Date\s+Terms\s+Items\s+Amt Due)"),
                     any(R"(D-1\s+Alpha\s+Dec 20, 2026\s+Net 30\s+1\s+\$21\.40)"),
                     any(R"(D-2\s+Beta\s+Dec 03, 2026\s+Net 30\s+1\s+\$4\.00)"),
                     any(R"(D-3\s+Gamma\s+Dec 11, 2026\s+Net 30\s+1\s+\$90\.00)")},
         .absent = {"Page", "INVOICE NUMBER", "No\\. "}},
        {.name = "digest of a recurring log made on one day",
         .document =
             [] {
                 // D-2 is left out, so the sales are 21.40 + 100.00 = 121.40. Both rows share a
                 // day, which turns the date range into a single date.
                 InvoiceDocument document = digest({digestRow("D-1", "Alpha", 5), digestRow("D-3", "Gamma", 5)});
                 // A digest of a recurring log shows sales only. The sum currently due must be
                 // missing, although the filed credits would allow one to be worked out.
                 document.FRecurringLog = true;
                 document.FDigestTitle = "Acme";
                 return document;
             },
         .present = {any(R"(Invoice Digest matching "Acme"\.)"), any("These invoices were created on Dec 05, 2026"),
                     any(R"(Total SALES on Invoices: \$121\.40)")},
         .absent = {"currently DUE", "between"}},
        {.name = "digest pages",
         .settings = [](IniFile& ini) { ini.writeInteger("InvoiceFormat", "MaxLineItems", 10); },
         .document =
             [] {
                 std::vector<TDigestRow> rows;
                 // Ten rows a page put 25 rows on three pages, with N-25 on the last. The
                 // remainder keeps the day between 1 and 28, valid in any month, even if the
                 // number of rows is raised.
                 for (int i = 1; i <= 25; ++i)
                     rows.push_back(digestRow("N-" + Format::intToStr(i), "Cust", 1 + i % 28));
                 return digest(std::move(rows), false);
             },
         .pages = 3,
         .present = {onPage(0, R"(Page\s+1 of\s+3)"), onPage(1, R"(Page\s+2 of\s+3)"),
                     onPage(2, "Invoice Digest matching"), onPage(2, "N-25"),
                     onPage(0, R"(Total SALES on Invoices: \$0\.00)")}},
        {.name = "empty digest",
         .document = [] { return digest({}); },
         .present = {any(R"(Total SALES on Invoices: \$0\.00\s+Total currently DUE on Invoices: \$0\.00)"),
                     any("Amt Due")},
         .absent = {"created"}},
        {.name = "invoice without items",
         .document = [] { return InvoicePrintFixture::invoice({}); },
         .present = {any(R"(SubTotal:\s+\$0\.00)"), any(R"(Total Due:\s+\$0\.00)"), any("Unit Price")}},
    };
    // The digests are copied behind the invoice cases so that the same loop prints them.
    cases.insert(cases.end(), digests.begin(), digests.end());

    // Headings and blocks of each invoice format.
    for (int format = 0; format < EnvelopeFormat; ++format) {
        const InvoiceFormatInfo& info = InvoiceFormats.at(static_cast<std::size_t>(format));
        // The format's own text becomes the case name, so a failure tells which format it came
        // from.
        PrintCase formatCase{.name = std::string(info.text), .format = format};
        formatCase.document = [] {
            InvoiceDocument document = oneItem(7, 0);
            document.FNotations = "Deliver to the rear";
            return document;
        };
        // The headings identify the kind of table, and their order is part of the pattern: with a
        // discount column the product stands before the quantity. That pattern ends at "Discoun",
        // so it matches whether or not the final letter directly follows.
        switch (info.table) {
        case ItemTableKind::WithProductID:
            formatCase.present.push_back(any(R"(Qty\s+Part\s+Product\s+Description\s+Unit Price\s+Total)"));
            break;
        case ItemTableKind::WithoutProductID:
            formatCase.present.push_back(any(R"(Qty\s+Product\s+Description\s+Unit Price\s+Total)"));
            formatCase.absent.push_back("Part\\s+No\\.");
            break;
        case ItemTableKind::Discount:
            formatCase.present.push_back(any(R"(Product\s+Qty\s+Description\s+Unit Price\s+Discoun)"));
            break;
        }
        // The names tell the blocks apart: Billy Payer belongs to Bill To and Front Desk to Ship
        // To. On a format without the second block either its heading or the contact's name would
        // be a failure, hence the alternation.
        if (info.shipTo)
            formatCase.present.push_back(any(R"(Bill To\s+Ship To\s*\n\s*\n\s*Billy Payer\s+Front Desk)"));
        else
            formatCase.absent.push_back("Ship To|Front Desk");
        // The coupon repeats date, amount and terms below the tear-off request. Its 21.40 is the
        // full total with tax, and the notations are expected beside the terms.
        if (info.payCoupon) {
            formatCase.present.push_back(any("Please return bottom portion with your payment"));
            formatCase.present.push_back(any(R"(Invoice Date Dec 15, 2026\s*\n\s*Pay this amount: \$21\.40\s*\n\s*Terms: Net 30\s+Deliver to the rear)"));
        } else {
            formatCase.absent.push_back("Please return");
        }
        // The number stands either in the header as "No." or in a line of its own with the date.
        // Each format must show the one that hasNumberInHeader reports for it.
        if (hasNumberInHeader(format))
            formatCase.present.push_back(any(R"(No\. 1001)"));
        else
            formatCase.present.push_back(any(R"(INVOICE NUMBER: 1001\s+DATE: Dec 15, 2026)"));
        cases.push_back(formatCase);
    }
    return cases;
}

TEST_F(InvoiceLayoutTest, PrintedDocuments)
{
    // The cases are built inside the test, after SetUp, and run one after another on the same
    // fixture. A failing case does not keep the later ones from running.
    for (const PrintCase& printCase : printCases())
        check(printCase);
}

TEST_F(InvoiceLayoutTest, EnvelopeIsOneLandscapePage)
{
    // At 72 points to an inch, 666 x 306 is 9.25 x 4.25 inches, wider than high. The spaces inside
    // the expected text are the padding between pdfinfo's labels and values, so they have to match
    // exactly.
    const QString pdfInfo = info(print(oneItem(0, 0), EnvelopeFormat));
    EXPECT_TRUE(pdfInfo.contains(QStringLiteral("Page size:       666 x 306 pts"))) << pdfInfo.toStdString();
    EXPECT_TRUE(pdfInfo.contains(QStringLiteral("Pages:           1")));
}

TEST_F(InvoiceLayoutTest, ConfiguredFontsReachThePrintFile)
{
    IniFile ini = settings();
    // The PDF is expected to name the Liberation fonts that Linux systems commonly substitute for
    // Courier New and Times New Roman, so these must be installed where the test runs. Style 1
    // shows up as bold and style 2 as italic.
    ini.writeString("LineItems", "FontName", "Courier New");
    ini.writeInteger("LineItems", "FontStyle", 1);
    ini.writeString("Statement", "FontName", "Times New Roman");
    ini.writeInteger("Statement", "FontStyle", 2);
    // A style number far beyond those used above. Nothing is expected of the company's font
    // itself; the invoice just has to print in spite of it.
    ini.writeInteger("Company", "FontStyle", 99);
    InvoiceDocument document = oneItem(0, 0);
    // Gives the Statement font some text to set. A font that draws nothing would not appear among
    // those of the PDF.
    document.FStatementMessage = "Thank you";
    const QString used = fonts(print(std::move(document)));
    EXPECT_TRUE(used.contains(QStringLiteral("LiberationMono-Bold"))) << used.toStdString();
    EXPECT_TRUE(used.contains(QStringLiteral("LiberationSerif-Italic"))) << used.toStdString();
}

TEST_F(InvoiceLayoutTest, PreviewLaysOutTheShownPageAndCountsPages)
{
    // Written before the form is created, so that the form starts with ten rows a page.
    settings().writeInteger("InvoiceFormat", "MaxLineItems", 10);
    TInvoiceForm form;
    static_cast<InvoiceDocument&>(form).FLineItems = itemsCosting1To(21);
    // The items are set directly in the form's document part, so the count must be set by hand to
    // agree with them.
    form.FItemCount = 21;
    int layouts = 0;
    // Connected before FormActivate so that the first layout is counted as well. The expected
    // single layout means that counting three pages does not lay the document out three times.
    QObject::connect(&form, &TInvoiceForm::LaidOut, [&] { ++layouts; });
    form.FormActivate();
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(form.ReportWorks1->PageTotal(), 3);
    EXPECT_EQ(form.MaxLineItemsPerPage(), 10);
    EXPECT_FALSE(form.ReportWorks1->PreviewPage().isNull());
    // Moving on and rendering again must change only the current page; the total of 3 for 21 items
    // at ten a page stays.
    form.ReportWorks1->NextPage();
    form.Render();
    EXPECT_EQ(form.ReportWorks1->CurrentPage(), 2);
    EXPECT_EQ(form.ReportWorks1->PageTotal(), 3);
    // The preview is rendered without the window ever having been shown.
    EXPECT_FALSE(form.isVisible());
}

TEST_F(InvoiceLayoutTest, PreviewAtEveryZoomIsThePrintedPageScaled)
{
    // The right end of what is drawn inside the page's border, and its lowest line, in
    // page widths.
    const auto inkExtent = [](const QImage& page) {
        // The outermost two pixels are left out, since the page's border would otherwise be the
        // furthest dark point at every zoom.
        constexpr int Border = 2;
        int right = 0;
        int bottom = 0;
        for (int y = Border; y < page.height() - Border; ++y) {
            for (int x = Border; x < page.width() - Border; ++x) {
                const QRgb pixel = page.pixel(x, y);
                // Nearly transparent pixels are ignored whatever their colour, because a
                // transparent one can have colour values of zero and would then pass for black.
                if (qAlpha(pixel) > 128 && qGray(pixel) < 128) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // An index counts from 0, so adding 1 gives the outer edge of the pixel.
        return std::pair{double(right + 1) / page.width(), double(bottom + 1) / page.width()};
    };
    const auto previewAt = [&](int zoom) {
        // The zoom goes into the settings before a new form is made for it, so no layout from
        // another zoom is reused.
        settings().writeInteger("Report", "Zoom", zoom);
        TInvoiceForm form;
        static_cast<InvoiceDocument&>(form) = invoice(itemsCosting1To(6));
        form.FormActivate();
        return inkExtent(form.ReportWorks1->PreviewPage());
    };
    // The preview at 100 is the yardstick. The others may differ by a hundredth of the page width,
    // which allows for rounding to whole pixels but not for text that wraps or shifts differently.
    const auto [right, bottom] = previewAt(100);
    for (int zoom : {30, 50, 60, 75, 150}) {
        SCOPED_TRACE(zoom);
        const auto [zoomedRight, zoomedBottom] = previewAt(zoom);
        EXPECT_NEAR(zoomedRight, right, 0.01);
        EXPECT_NEAR(zoomedBottom, bottom, 0.01);
    }
}

TEST_F(InvoiceLayoutTest, FormStartsOnAnInvoiceFormatWithoutReprintTexts)
{
    IniFile ini = settings();
    // Neither value may be taken over as it stands: the form has to start on format 0 instead of
    // the envelope, and 99 rows have to come down to MaxLineItems.
    ini.writeInteger("Report", "Format", EnvelopeFormat);
    ini.writeInteger("InvoiceFormat", "MaxLineItems", 99);
    ini.writeString("Reprint", "Notice", "COPY");
    ini.writeString("Reprint", "Message", "Paid, thank you");
    ini.writeString("Reprint", "Terms", "PAID");
    TInvoiceForm form;
    // Checked before FormActivate, because the construction alone must already have replaced the
    // texts written above. Otherwise a notice meant for one reprint would appear on later
    // invoices.
    EXPECT_EQ(ini.readString("Reprint", "Notice", "?"), "");
    EXPECT_EQ(ini.readString("Reprint", "Message", "?"), "");
    EXPECT_EQ(ini.readString("Reprint", "Terms", "?"), "");
    form.FormActivate();
    EXPECT_EQ(form.FormatIndex(), 0);
    EXPECT_EQ(form.MaxLineItemsPerPage(), MaxLineItems);
    // Falling back to format 0 applies to the form only; the stored choice of the envelope must
    // stay in the settings.
    EXPECT_EQ(ini.readInteger("Report", "Format", -1), EnvelopeFormat);
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" - Invoice Number "));
}

TEST_F(InvoiceLayoutTest, A4WithoutAResolutionStillFitsThePage)
{
    settings().writeBool("Printer", "A4", true);
    // A resolution of 0 cannot be used to convert lengths, yet the page must still come out with
    // its words in place and the right total.
    settings().writeInteger("Printer", "DPI", 0);
    const auto file = print(oneItem(7, 0));
    const QString printed = text(file);
    // The narrower A4 table breaks "Unit Price" into two lines.
    EXPECT_TRUE(QRegularExpression(R"(Unit\s+Total)").match(printed).hasMatch()) << printed.toStdString();
    EXPECT_TRUE(misplacedWords(file).isEmpty()) << misplacedWords(file).join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression(R"(Total Due:\s+\$21\.40)").match(printed).hasMatch());
}

TEST_F(InvoiceLayoutTest, InvoicesPrintOnThePaperTheSettingsName)
{
    // pdfinfo adds the paper's name in brackets after the page size, and that is what is compared.
    // The setting is written anew for each round, so the second one also shows that A4 does not
    // stick.
    const struct {
        bool a4;
        const char* paper;
    } papers[] = {{true, "(A4)"}, {false, "(letter)"}};
    for (const auto& [a4, paper] : papers) {
        settings().writeBool("Printer", "A4", a4);
        const auto printed = print(oneItem(7, 0));
        const QString pdfInfo = info(printed);
        EXPECT_TRUE(pdfInfo.contains(QString::fromLatin1(paper))) << pdfInfo.toStdString();
        EXPECT_TRUE(misplacedWords(printed).isEmpty()) << misplacedWords(printed).join(' ').toStdString();
        EXPECT_TRUE(QRegularExpression(R"(Total Due:\s+\$21\.40)").match(text(printed)).hasMatch());
    }
}

// The title is taller than a line: the company line below it never runs into it, with the
// first-time setup's default layout or with the installer's.
TEST_F(InvoiceLayoutTest, ALongCompanyNameNeverReachesTheTitle)
{
    // The umlauts and the sharp s are single Latin-1 bytes, not UTF-8, which is why the check
    // below converts the name with fromLatin1. Wide capitals and a long run of ordinary letters
    // are two ways to make the line reach far to the right.
    const struct {
        const char* name;
        std::string company;
        bool installerLayout;
    } cases[] = {
        {"wide letters", "WWWWWWWWWW MMMMMMMMMM Gro\xDF" "handel M\xFCller B\xFCrobedarf GmbH K\xF6ln", false},
        {"wide letters, installer's layout",
         "WWWWWWWWWW MMMMMMMMMM Gro\xDF" "handel M\xFCller B\xFCrobedarf GmbH K\xF6ln", true},
        {"sixty ordinary letters", "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijklmn Opqrstuvwx Yzabcdefg", false},
    };
    for (const auto& c : cases) {
        // The two formats cover both heads: format 0 prints the invoice number in a line of its
        // own, format 6 prints it in the header as "No.".
        for (const int format : {0, 6}) {
            SCOPED_TRACE(std::string(c.name) + ", format " + std::to_string(format));
            // Removes the installer's values of an earlier round, so that the default layout is
            // really the default.
            std::filesystem::remove(settingsFile());
            if (c.installerLayout) {
                IniFile ini = settings();
                ini.writeInteger("Company", "TabPosition", 90);
                ini.writeInteger("Company", "FontSize", 11);
                ini.writeInteger("Company", "FontStyle", 1);
            }
            InvoiceDocument document = oneItem(7, 0);
            document.FCompanyLines[0] = c.company;
            const auto pdf = print(std::move(document), format);
            const QStringList misplaced = misplacedWords(pdf);
            // Only reports that mention the title count here. Other words of such a long name may
            // be listed without failing the test.
            EXPECT_TRUE(misplaced.filter(QStringLiteral("INVOICE")).isEmpty()) << misplaced.join('\n').toStdString();
            // Only the first ten characters are looked for, since the rest of the name may be
            // wrapped or cut. The check makes sure that the title is not kept free by leaving the
            // name out.
            EXPECT_TRUE(text(pdf).contains(QString::fromLatin1(c.company.substr(0, 10)))) << text(pdf).toStdString();
        }
    }
}

TEST_F(InvoiceLayoutTest, AmountBeyondTheCentsRangeIsShownAsAnErrorAndPrintsNothing)
{
    QStringList messages;
    // 30,000,000.00 is 3,000,000,000 cents, more than the 2,147,483,647 that a signed 32-bit
    // integer can hold. The handler is installed in the prepare step, before printing, so that the
    // message is collected in the list instead of being shown.
    const auto path = print(invoice({item("Yacht", 1, 30000000.0)}), 0, [&messages](TInvoiceForm& form) {
        form.ReportWorks1->SetMessageHandler([&messages](const QString& message) { messages << message; });
    });
    // Exactly one message is expected, and it is compared letter by letter. The path is returned
    // even though no file may exist there.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Invalide operation error")});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(InvoiceLayoutTest, LogoThatCannotBeReadIsNoLogo)
{
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString((folder() / "logo.png").string())));
    {
        // The inner block closes the file, which writes its contents to disk before the first
        // print looks for a logo. The data starts with the BM mark of a bitmap but has no picture
        // behind it.
        QFile broken(QString::fromStdString((folder() / "logo.bmp").string()));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("BM not a picture");
    }

    // No logo name has been set yet, and the damaged logo.bmp lies in the folder. The invoice must
    // print without an image and not fail.
    EXPECT_EQ(imageCount(print(oneItem(0, 0))), 0);
    settings().writeString("Logo", "Name", "logo.png");
    // The readable picture shows that imageCount does notice a logo, which gives the zeros before
    // and after it their meaning.
    const auto withLogo = print(oneItem(0, 0));
    EXPECT_EQ(imageCount(withLogo), 1);
    EXPECT_TRUE(text(withLogo).contains(QStringLiteral("Total Due")));
    // The name stays set, so this zero is due to the switch alone.
    settings().writeBool("Logo", "ShowOnInvoice", false);
    EXPECT_EQ(imageCount(print(oneItem(0, 0))), 0);
}

TEST_F(InvoiceLayoutTest, MetafileLogosPrintAsVectorDrawingAndDamagedOnesAsNoLogo)
{
    // The script is found below the source folder named by the environment, or below the current
    // folder if the variable is not set. It receives the test's folder as its argument, and the
    // four files named below are expected there.
    const char* source = std::getenv("BEXA_SOURCE_DIR");
    run(QStringLiteral("/usr/bin/python3"),
        {QString::fromStdString((std::filesystem::path(source ? source : ".") / "invoice" / "tests" / "layout" /
                                 "metafile_logos.py").string()),
         QString::fromStdString(folder().string())});
    // Both good files hold a red rectangle of one inch by half an inch: 36 x 18 pixels.
    struct LogoCase {
        // Looked up by name in the test's folder, like the PNG in the test before.
        const char* file;
        // 36 x 18 is 648 pixels. The range from 500 to 800 allows for smoothed edges and small
        // differences in scale, but not for a drawing of half or double the size. A damaged file
        // must leave no red at all, so both of its limits are 0.
        int minRed;
        int maxRed;
    };
    const LogoCase cases[] = {
        {"logo.wmf", 500, 800},
        {"logo.emf", 500, 800},
        {"truncated.wmf", 0, 0},
        {"damaged.emf", 0, 0},
    };
    // In the blank band between the seller's address and the rule above Bill To.
    settings().writeInteger("Logo", "Left", 300);
    // Set once for the whole loop, since only the logo's name changes between the rounds.
    settings().writeInteger("Logo", "Top", 90);
    for (const LogoCase& c : cases) {
        SCOPED_TRACE(c.file);
        settings().writeString("Logo", "Name", c.file);
        const auto pdf = print(oneItem(0, 0));
        // No raster image may be embedded even for the good files. Together with the red pixels
        // counted next, this shows that the logo was drawn as vectors.
        EXPECT_EQ(imageCount(pdf), 0);
        const int red = redPixels(pdf);
        EXPECT_GE(red, c.minRed);
        EXPECT_LE(red, c.maxRed);
        // A damaged logo must not cost the invoice its remaining contents, down to the total.
        EXPECT_TRUE(text(pdf).contains(QStringLiteral("Total Due")));
    }
}

} // namespace
} // namespace bexa::testsupport
