/*
 * Prints the sales digest: a page head with the totals, then a table with one row per invoice.
 * RenderDigest works out the balances and totals before the report begins, because
 * PrintDigestHeader prints the totals above the rows they come from. The header also sets up the
 * table columns, so it must run before the first cell is printed. A footer and a new page follow
 * each full page of rows.
 */
#include "invoice/DigestLayout.h"

#include "invoice/InvoicePageHead.h"
#include "invoice/LayoutContext.h"
#include "invoice/LayoutText.h"
#include "platform/core/Formatting.h"
#include "records/InvoiceAmounts.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

#include <cmath>

namespace bexa {

namespace {

struct DigestColumn {
    float part;
    const char* title;
    TJustify justify;
};

// The parts add up to 1, so the table fills its width exactly. The order must match the cell
// numbers that RenderDigest prints, 1 for the first entry to 6 for the last.
constexpr DigestColumn DigestColumns[] = {
    {0.25f, "Invoice Number", jLeft}, {0.20f, "Customer Name", jLeft}, {0.14f, "Date", jLeft},
    {0.21f, "Terms", jLeft},          {0.083f, "Items", jRight},       {0.117f, "Amt Due", jRight},
};

FontSpec arial(int size, FontStyles style = 0)
{
    return FontSpec{QStringLiteral("Arial"), size, Qt::black, style};
}

} // namespace

DigestLayout::DigestLayout(LayoutContext& context, InvoicePageHead& head)
    : m_context(context)
    , m_head(head)
{
}

// Keeps the order of the digest rows, since RenderDigest takes the balance of a row by the same
// index.
std::vector<std::string> DigestLayout::rowNumbers() const
{
    std::vector<std::string> numbers;
    const int count = m_context.itemCount();
    numbers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        numbers.push_back(m_context.document.FDigestRows[static_cast<std::size_t>(i)].InvoiceNumber);
    return numbers;
}

void DigestLayout::RenderDigest()
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    const int count = m_context.itemCount();
    const int m = m_context.options.maxLineItems;
    const LayoutContext::SettingsPass settingsPass(m_context);
    TRWProgress* progress = m_context.progress;
    if (progress) {
        progress->SetStep(1);
        progress->SetMax(count);
        progress->Show();
    }

    const std::vector<std::string> numbers = rowNumbers();
    DigestAmounts amounts;
    // The row loop reads one balance per row, so the list needs its full length even when the log
    // or item file is absent and no amounts are looked up.
    amounts.balances.resize(numbers.size());
    if (document.FLogFile && document.FItemFile)
        amounts = DigestAmountsOf(*document.FLogFile, *document.FItemFile, numbers);
    // Stored in members because PrintDigestHeader takes no arguments and prints both totals.
    m_salesTotal = amounts.salesTotal;
    m_dueTotal = amounts.dueTotal;

    report.BeginReport();
    // The settings hold whole hundredths of an inch: 75 becomes 0.75.
    report.SetBottomMargin(static_cast<float>(m_context.layout.bottomMargin(0)) / 100.0f);
    report.SetTopMargin(static_cast<float>(m_context.layout.topMargin()) / 100.0f);
    PrintDigestHeader();
    for (int i = 1; i <= count; ++i) {
        const TDigestRow& row = document.FDigestRows[static_cast<std::size_t>(i - 1)];
        report.PrintCell(1, LayoutText::text(row.InvoiceNumber));
        report.PrintCell(2, LayoutText::text(row.CustomerName));
        report.PrintCell(3, m_context.dateText(row.InvoiceDate));
        report.PrintCell(4, LayoutText::text(row.Status));
        report.PrintCell(5, LayoutText::integer(row.ItemCount));
        report.PrintCell(6, LayoutText::amount(amounts.balances[static_cast<std::size_t>(i - 1)]));
        report.FinishRow();
        // i counts from 1, so the remainder is 0 just after a page's last row: with 20 lines to a
        // page, after rows 20, 40 and so on.
        if (i % m == 0) {
            printFooter();
            report.NewPage();
        }
        // A false answer ends the rows early, but the report is still closed and the progress
        // window hidden below.
        if (!m_context.stepProgress())
            break;
    }
    report.EndReport();
    if (progress)
        progress->Hide();
}

void DigestLayout::PrintDigestHeader()
{
    TReportWorks& report = m_context.report;
    InvoiceDocument& document = m_context.document;
    // Guards front(), which needs at least one row.
    if (m_context.itemCount() > 0) {
        const DateTimeValue first = document.FDigestRows.front().InvoiceDate;
        const QString month = LayoutText::date("mmmm", first);
        // A title that is just the month of the first row gets its year: "June" becomes "Jun,
        // 2025" for a first invoice in June 2025. The document itself is changed, and before the
        // caption and the opening sentence are made, so both show the longer title.
        if (!month.isEmpty() && LayoutText::text(document.FDigestTitle) == month)
            document.FDigestTitle = Format::formatDateTime("mmm, yyyy", first);
    }
    m_context.setCaption(QStringLiteral("Digest Report for ") + LayoutText::text(document.FDigestTitle));
    const float width = m_context.tableWidth();
    report.SetFontColor(Qt::black);
    document.FDocumentTitle = "Sales Digest";
    m_head.PrintInvoiceHeader();
    report.SetLineWidth(lwNormal);
    report.DoubleLine();
    report.NewLine();
    printSentences();
    for (int n = 0; n < 4; ++n)
        report.NewLine();
    report.SetReportFont(arial(12));
    report.GotoX(0);
    report.PrintText(QStringLiteral("Total SALES on Invoices: ") + LayoutText::amount(m_salesTotal));
    if (!document.FRecurringLog)
        report.PrintRight(QStringLiteral("Total currently DUE on Invoices: ") + LayoutText::amount(m_dueTotal));
    report.NewLine();
    report.HorzLine();
    report.NewLine();

    report.HeaderRule = 1;
    report.CreateTable(static_cast<int>(std::size(DigestColumns)));
    report.SetReportFont(arial(10));
    for (std::size_t c = 0; c < std::size(DigestColumns); ++c) {
        // Report columns count from 1, the array from 0.
        const int column = static_cast<int>(c) + 1;
        // Each part is a share of the table width: at a width of 7.5, the first column gets 0.25 *
        // 7.5 = 1.875.
        report.SetColumnWidth(column, DigestColumns[c].part * width);
        report.SetColumnTitle(column, QString::fromLatin1(DigestColumns[c].title));
        report.SetColumnJustify(column, DigestColumns[c].justify);
    }
    report.BeginTable();
}

void DigestLayout::printSentences()
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    InvoiceTextItem& text = m_context.RWText3;
    text.SetFont(arial(12, fsItalic));
    text.SetTabPosition(0);
    text.SetText(QStringLiteral("Invoice Digest matching \"") + LayoutText::text(document.FDigestTitle) +
                 QStringLiteral("\"."));
    text.Print();
    const int count = m_context.itemCount();
    // Without rows there is no first or last date, so only the sentence with the title is printed.
    if (count == 0)
        return;
    std::vector<DateTimeValue> dates;
    dates.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        dates.push_back(document.FDigestRows[static_cast<std::size_t>(i)].InvoiceDate);
    // The earliest and latest dates are searched for, so the rows need not be in date order.
    const DateTimeValue first = EarliestDate(dates);
    const DateTimeValue last = LatestDate(dates);
    report.NewLine();
    // Dates carry the time as a fraction, so whole days are compared: 45000.25 and 45000.75 are
    // one day and give the shorter sentence.
    if (std::floor(first) == std::floor(last))
        text.SetText(QStringLiteral("These invoices were created on ") + m_context.dateText(first));
    else
        text.SetText(QStringLiteral("These invoices were created between ") + m_context.dateText(first) +
                     QStringLiteral(" and ") + m_context.dateText(last));
    text.Print();
}

void DigestLayout::printFooter()
{
    TReportWorks& report = m_context.report;
    const int m = m_context.options.maxLineItems;
    // Rounds up, so a partly filled last page counts: 45 rows at 20 a page give 64 / 20 = 3 pages.
    const int pages = (m_context.itemCount() + m - 1) / m;
    const int page = report.PageNum();
    report.GotoBottom();
    report.HorzLine();
    // The bottom is lowered after the rule is drawn, so that the page number stands below the line
    // and not on it.
    m_context.lowerBottom(0.1f);
    report.GotoBottom();
    // The total is named only while more pages follow. With 40 rows at 20 a page, page 1 shows its
    // number and the total, and page 2 its number alone.
    report.PrintRight(page < pages ? LayoutText::pageOf(page, pages)
                                   : QStringLiteral("Page ") + LayoutText::twoPlaces(page));
}

} // namespace bexa
