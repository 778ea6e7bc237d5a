/*
 * Prints an invoice document through a form that is not shown, into a numbered PDF file in the
 * test's scratch folder, and then examines that file from outside. Tests build lines with item(),
 * wrap them with invoice() and pass the document to print(), whose returned path goes to the
 * reading helpers. Those all go through run(), which starts a poppler command line tool and takes
 * its standard output, so the tools must be installed. Paper and resolution live in the shared
 * printer object, not in the fixture.
 */
#include "invoice/tests/layout/InvoicePrintFixture.h"

#include "invoice/InvoiceFormats.h"
#include "invoice/TInvoiceForm.h"
#include "platform/core/Formatting.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "tests/Patience.h"

#include <QProcess>
#include <QRegularExpression>

namespace bexa::testsupport {

void InvoicePrintFixture::SetUp()
{
    ProgramFolderTest::SetUp();
    // The printer object is one for the whole process, so without these calls a test would inherit
    // what an earlier one left in it.
    ReportPrinter::instance().setResolution(600);
    ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
}

TLineItem InvoicePrintFixture::item(const std::string& name, long double quantity, double unitCost,
                                    double tax1, double tax2)
{
    TLineItem line;
    line.ProductID = "ID-" + name;
    line.ProductName = name;
    line.Description = "About " + name;
    line.Quantity = quantity;
    line.UnitCost = unitCost;
    line.Tax1 = tax1;
    line.Tax2 = tax2;
    return line;
}

InvoiceDocument InvoicePrintFixture::invoice(std::vector<TLineItem> items)
{
    InvoiceDocument document;
    // Counted before the move below, which takes the lines out of the vector.
    document.FItemCount = static_cast<int>(items.size());
    document.FLineItems = std::move(items);
    document.FDocumentTitle = "INVOICE";
    document.FInvoiceNumber = "1001";
    document.FInvoiceDate = DateTime::encodeDate(2026, 12, 15);
    document.FCreditDate = DateTime::encodeDate(2026, 12, 1);
    document.FTerms = "Net 30";
    document.FShipVia = "UPS";
    document.FCompanyLines = {"Seller Ltd", "1 Main Street", "Springfield", "", "", ""};
    document.FBillToLines = {"Billy Payer", "Payer Inc", "2 Bill Road"};
    document.FShipToLines = {"Front Desk", "Acme Widget Corporation", "3 Ship Lane"};
    return document;
}

std::filesystem::path InvoicePrintFixture::print(InvoiceDocument document, int format,
                                                 const std::function<void(TInvoiceForm&)>& prepare)
{
    // Counting up first names the files print1.pdf, print2.pdf and so on, so a second print in one
    // test leaves the first file alone.
    const std::filesystem::path file =
        folder() / ("print" + Format::intToStr(++m_printed) + ".pdf");
    TInvoiceForm form;
    // The assignment below replaces the whole document part of the form, its date format included,
    // so an empty format is filled from the form first.
    if (document.FDateFormat.empty())
        document.FDateFormat = form.FDateFormat;
    static_cast<InvoiceDocument&>(form) = std::move(document);
    form.FMemoFile.emplace(OpenMemoFile(MemoFileName));
    form.ReportWorks1->SetDestination(dFile);
    form.ReportWorks1->SetFileName(QString::fromStdString(file.string()));
    if (prepare)
        prepare(form);
    // FormActivate takes an ordinary format from the settings, so that one is stored before the
    // call. The envelope is set on the form after activation instead, and Render then has to be
    // called explicitly.
    if (isEnvelope(format)) {
        form.FormActivate();
        form.SetFormatIndex(format);
        form.ApplyFormatPage(format);
        form.Render();
    } else {
        settings().writeInteger("Report", "Format", format);
        form.FormActivate();
    }
    EXPECT_FALSE(form.isVisible());
    return file;
}

QString InvoicePrintFixture::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // These are expectations because ASSERT_TRUE cannot be used in a function that returns a
    // value. A tool that is missing or too slow fails the test here, and the caller still gets
    // whatever output there is.
    EXPECT_TRUE(process.waitForFinished(bexa::test::patienceMs)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString InvoicePrintFixture::text(const std::filesystem::path& pdf)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
}

QStringList InvoicePrintFixture::pages(const std::filesystem::path& pdf)
{
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // empty. Only that part is dropped; a blank last page still counts.
    QStringList split = text(pdf).split(QLatin1Char('\f'));
    if (!split.isEmpty() && split.last().trimmed().isEmpty())
        split.removeLast();
    return split;
}

QString InvoicePrintFixture::info(const std::filesystem::path& pdf)
{
    return run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
}

QString InvoicePrintFixture::fonts(const std::filesystem::path& pdf)
{
    return run(QStringLiteral("pdffonts"), {QString::fromStdString(pdf.string())});
}

QStringList InvoicePrintFixture::misplacedWords(const std::filesystem::path& pdf)
{
    struct Box {
        QString word;
        double xMin, yMin, xMax, yMax;
    };
    static const QRegularExpression pagePattern(R"x(<page width="([\d.]+)" height="([\d.]+)">)x");
    static const QRegularExpression wordPattern(
        R"x(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)x");
    // Glyph boxes of neighbouring lines touch; a real overlap is larger.
    constexpr double Slack = 1.0;
    const QString bbox = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    QStringList misplaced;
    const QStringList pages = bbox.split(QStringLiteral("</page>"));
    for (int p = 0; p < pages.size(); ++p) {
        const auto page = pagePattern.match(pages[p]);
        // The part after the last closing page tag has no page element.
        if (!page.hasMatch())
            continue;
        const double width = page.captured(1).toDouble();
        const double height = page.captured(2).toDouble();
        std::vector<Box> words;
        for (auto it = wordPattern.globalMatch(pages[p]); it.hasNext();) {
            const auto m = it.next();
            words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        const QString where = QStringLiteral(" on page ") + QString::number(p + 1);
        for (std::size_t a = 0; a < words.size(); ++a) {
            const Box& w = words[a];
            if (w.xMin < 0 || w.yMin < 0 || w.xMax > width || w.yMax > height)
                misplaced << w.word + QStringLiteral(" off the paper") + where;
            for (std::size_t b = a + 1; b < words.size(); ++b) {
                const Box& v = words[b];
                // Boxes count as overlapping only when they do so by more than Slack both across
                // and down: spans of 10 to 20 and 19.5 to 30 pass, 10 to 20 and 18 to 30 do not.
                // The inner loop starts after a, so each pair is reported once.
                if (w.xMin + Slack < v.xMax && v.xMin + Slack < w.xMax && w.yMin + Slack < v.yMax &&
                    v.yMin + Slack < w.yMax)
                    misplaced << w.word + QStringLiteral(" over ") + v.word + where;
            }
        }
    }
    return misplaced;
}

} // namespace bexa::testsupport
