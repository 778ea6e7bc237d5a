#include "invoice/InvoiceLayout.h"

#include "invoice/InvoiceFormats.h"
#include "invoice/InvoiceItemTable.h"
#include "invoice/InvoicePageHead.h"
#include "invoice/LayoutContext.h"
#include "invoice/LayoutText.h"
#include "invoice/ScissorsPicture.h"
#include "records/Cents.h"
#include "records/InvoiceCalculator.h"
#include "records/StringHelpers.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

#include <algorithm>
#include <cmath>

namespace bexa {

namespace {

// The right end of the totals captions, left of the amounts.
constexpr float TotalsCaptionInset = 0.85f;
constexpr float CouponMargin = 0.625f;
constexpr float CouponNoteMargin = 0.25f;

long double plus(long double a, long double b)
{
    AddCents(a, b);
    return a;
}

long double minus(long double a, long double b)
{
    SubtractCents(a, b);
    return a;
}

} // namespace

InvoiceLayout::InvoiceLayout(LayoutContext& context, InvoicePageHead& head, InvoiceItemTable& itemTable)
    : m_context(context)
    , m_head(head)
    , m_itemTable(itemTable)
{
}

QString InvoiceLayout::ForwardPageList(int n)
{
    QString list = QStringLiteral("Page");
    for (int k = 1; k < n; ++k) {
        list += QLatin1Char(' ') + LayoutText::integer(k);
        if (k + 1 < n)
            list += QLatin1Char(',');
    }
    return list;
}

int InvoiceLayout::pageCount() const
{
    const int m = m_context.options.maxLineItems;
    return (m_context.itemCount() + m - 1) / m;
}

void InvoiceLayout::RenderInvoice()
{
    TReportWorks& report = m_context.report;
    InvoiceDocument& document = m_context.document;
    const int format = m_context.options.format;
    const int m = m_context.options.maxLineItems;
    const bool discount = isDiscountFormat(format);

    if (m_context.progress)
        m_context.progress->Show();
    report.BeginReport();
    const float tableWidth = m_context.tableWidth();
    report.SetBottomMargin(m_context.formatBottomMargin());
    report.SetTopMargin(static_cast<float>(m_context.layout.topMargin()) / 100.0f);
    m_head.PrintInvoiceBody();

    InvoiceCalculator calculator;
    m_carriedTotal = 0;
    const auto running = [&] {
        return discount ? plus(calculator.subtotal(), calculator.tax2Total()) : calculator.subtotal();
    };
    const int count = m_context.itemCount();
    for (int i = 1; i <= count; ++i) {
        const TLineItem& item = document.FLineItems[static_cast<std::size_t>(i - 1)];
        if (item.Quantity <= 0) {
            if (!m_context.stepProgress())
                break;
            continue;
        }
        m_itemTable.PrintLineItem(format, item);
        calculator.addLine(item.Quantity, item.UnitCost, item.Tax1, item.Tax2);
        if (i % m != 0) {
            report.FinishRow();
        } else {
            report.EndRow();
            PrintPageFooter(i, running());
            report.NewPage();
        }
        if (!m_context.stepProgress())
            break;
    }

    const InvoiceCalculator::Totals totals =
        calculator.finish(document.FShipping, document.FCredit, document.FCreditIsAmount);
    document.FShipping = totals.shipping;
    m_totalDue = totals.due;
    report.NewLine();
    report.SetBottomMargin(m_context.formatBottomMargin());
    const float x = tableWidth - TotalsCaptionInset;
    printTotals(x, running(), totals.tax1Total, totals.tax2Total);

    const QString shippingCaption = m_context.translated("Shipping", "Shipping") + QStringLiteral(":");
    if (totals.shipping > 0.009L || m_context.options.showShipping) {
        PrintTotalLine(shippingCaption, x, totals.shipping);
        m_context.lowerBottom(0.2f);
    }
    report.GotoBottom();
    const bool hasCredit = std::fabs(totals.creditAmount) >= 0.005L;
    if (hasCredit || m_context.readBool("Report", "ShowCredits", true)) {
        QString caption = m_context.translated("Credit", "Credit");
        if (hasCredit)
            caption += QStringLiteral(" (") + m_context.dateText(document.FCreditDate) + QStringLiteral(")");
        printTotalText(caption + QStringLiteral(":"), x,
                       QStringLiteral("(") + LayoutText::amount(totals.creditAmount) + QStringLiteral(")"));
    }
    m_context.lowerBottom(0.2f);
    report.GotoBottom();
    report.BoldOn();
    const std::string estimate = m_context.readString("Translate", "Estimate", "Estimate");
    if (Contains(UpCaseString(document.FDocumentTitle), UpCaseString(estimate)))
        PrintTotalLine(LayoutText::text(estimate) + QStringLiteral(":"), x, totals.due);
    else if (totals.due >= 0)
        PrintTotalLine(m_context.translated("Total", "Total Due") + QStringLiteral(":"), x, totals.due);
    else
        PrintTotalLine(m_context.translated("Account", "Account") + QLatin1Char(' ') +
                           m_context.translated("Balance", "Balance") + QStringLiteral(":"),
                       x, std::fabs(totals.due));

    printStatement();
    if (m_context.progress)
        m_context.progress->Complete();
    if (InvoiceFormats.at(static_cast<std::size_t>(format)).payCoupon)
        printPayCoupon();
    report.EndReport();
    if (m_context.progress)
        m_context.progress->Hide();
}

void InvoiceLayout::printTotals(float x, long double linesTotal, long double tax1, long double tax2)
{
    TReportWorks& report = m_context.report;
    const bool severalPages = report.PageNum() > 1;
    if (severalPages) {
        report.GotoBottom();
        report.HorzLine();
        m_context.lowerBottom(0.1f);
        report.GotoBottom();
        printPrintedOnAndPage(LayoutText::pageOf(report.PageNum(), report.PageNum()));
        report.SetFontStyle(0);
        m_context.lowerBottom(0.2f);
    }
    report.GotoBottom();
    report.HorzLine();
    const QString subtotal = m_context.translated("SubTotal", "SubTotal");
    if (severalPages) {
        m_context.lowerBottom(0.35f);
        report.GotoBottom();
        PrintTotalLine(subtotal + QStringLiteral(" (") + LayoutText::integer(m_context.itemCount()) +
                           QStringLiteral(" Items): "),
                       x, linesTotal);
    } else {
        m_context.lowerBottom(0.05f);
        report.GotoBottom();
        PrintTotalLine(subtotal + QStringLiteral(":"), x, linesTotal);
    }
    m_context.lowerBottom(0.2f);
    const auto taxLine = [&](std::string_view key, std::string_view fallback, long double amount) {
        report.GotoBottom();
        PrintTotalLine(LayoutText::text(m_context.readString("Taxes", key, fallback)) + QStringLiteral(":"),
                       x, amount);
        m_context.lowerBottom(0.2f);
    };
    if (!isDiscountFormat(m_context.options.format) &&
        (std::fabs(tax2) > 0 || m_context.options.showTax2))
        taxLine("Tax2Name", "Tax 2", tax2);
    if (std::fabs(tax1) > 0 || m_context.options.showTax1)
        taxLine("Tax1Name", "Tax 1", tax1);
    report.GotoBottom();
}

void InvoiceLayout::PrintTotalLine(const QString& caption, float x, long double amount)
{
    printTotalText(caption, x, LayoutText::amount(amount));
}

void InvoiceLayout::printTotalText(const QString& caption, float x, const QString& amount)
{
    TReportWorks& report = m_context.report;
    report.ClearTabs();
    report.SetTab(jRight, x);
    report.PrintTab(1, caption);
    report.PrintRight(amount);
}

void InvoiceLayout::printPrintedOnAndPage(const QString& pageText)
{
    TReportWorks& report = m_context.report;
    m_context.RWSystem1.SetFormatString(LayoutText::text(m_context.document.FDateFormat));
    m_context.RWSystem1.Print();
    report.SetReportFont(m_context.RWSystem3.Font());
    report.PrintRight(pageText);
}

void InvoiceLayout::PrintPageFooter(int itemIndex, long double running)
{
    TReportWorks& report = m_context.report;
    const int pages = pageCount();
    const int page = report.PageNum();
    m_context.lowerBottom(0.25f);
    report.GotoBottom();
    report.HorzLine();
    m_context.lowerBottom(0.1f);
    report.GotoBottom();
    printPrintedOnAndPage(page < pages ? LayoutText::pageOf(page, pages)
                                       : QStringLiteral("Page ") + LayoutText::integer(page));
    m_context.lowerBottom(0.2f);
    report.GotoBottom();
    report.HorzLine();
    m_context.lowerBottom(0.2f);
    report.GotoBottom();
    const FontSpec& footerFont = m_context.RWSystem1.Font();
    report.SetFontNameSize(footerFont.name, footerFont.size);
    if (page > 1) {
        report.SetFontStyle(0);
        report.PrintRight(QStringLiteral("Forward (") + ForwardPageList(page) + QStringLiteral("):  ") +
                          LayoutText::amount(m_carriedTotal));
        m_context.lowerBottom(0.25f);
        report.GotoBottom();
        report.PrintRight(QStringLiteral("Total (Page ") + LayoutText::integer(page) + QStringLiteral("):  ") +
                          LayoutText::amount(minus(running, m_carriedTotal)));
        m_context.lowerBottom(0.2f);
        report.GotoBottom();
    }
    m_context.lowerBottom(0.15f);
    report.GotoBottom();
    report.SetFontStyle(footerFont.style);
    report.PrintRight(m_context.translated("Subtotal", "Subtotal") + QStringLiteral(" (") +
                      LayoutText::integer(itemIndex) + QStringLiteral(" Items):  ") +
                      LayoutText::amount(running));
    m_carriedTotal = running;
}

void InvoiceLayout::printStatement()
{
    InvoiceDocument& document = m_context.document;
    const std::string message = m_context.layout.reprintMessage();
    if (!message.empty())
        document.FStatementMessage = message;
    m_context.RWStatement.SetTabPosition(0);
    m_context.PrintSectionText(m_context.RWStatement, "Statement", document.FStatementMessage);
}

void InvoiceLayout::printPayCoupon()
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    report.SetLeftMargin(0);
    report.SetRightMargin(0);
    m_context.lowerBottom(0.25f);
    report.GotoX(0);
    report.PrintPicture(ScissorsPicture());
    report.GotoBottom();
    report.HorzLine();

    report.SetRightMargin(CouponMargin);
    report.SetLeftMargin(CouponNoteMargin);
    m_context.lowerBottom(0.05f);
    report.GotoBottom();
    report.PrintText(QStringLiteral("Please return bottom portion with your payment"));

    report.SetLeftMargin(CouponMargin);
    const auto text = [](std::string_view ansi) { return LayoutText::text(ansi); };
    const struct {
        float drop;
        QString text;
    } rows[] = {
        {0.3f, QStringLiteral("Customer: ") + text(lineAt(document.FBillToLines, 0)) + QStringLiteral(", ") +
                   text(lineAt(document.FBillToLines, 1))},
        {0.2f, QStringLiteral("Invoice Number: ") + text(document.FInvoiceNumber)},
        {0.2f, QStringLiteral("Invoice Date ") + m_context.dateText(document.FInvoiceDate)},
        {0.2f, QStringLiteral("Pay this amount: ") + LayoutText::amount(m_totalDue)},
        {0.2f, m_head.FTermsLabel + QStringLiteral(": ") + text(document.FTerms)},
        {0.3f, text(document.FNotations)},
        {0.2f, text(document.FStatementMessage)},
    };
    for (const auto& row : rows) {
        m_context.lowerBottom(row.drop);
        report.GotoBottom();
        m_context.RWText1.SetText(row.text);
        m_context.RWText1.Print();
    }
}

} // namespace bexa
