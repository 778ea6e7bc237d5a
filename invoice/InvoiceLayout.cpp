/*
 * Lays out a whole invoice: page head, item rows, page footers, and the totals with an optional
 * pay coupon. RenderInvoice runs the same layout twice, first only counting pages and then
 * printing, so that the footers can name the page total. Footers and totals are built as
 * BottomBlocks, lists of drops with deferred print steps, which lets the layout find where a block
 * would start before it prints anything. The carried total, the page count and the forward page
 * list are members that link one page to the next, and layOut also writes shipping and the
 * statement message back into the document.
 */
#include "invoice/InvoiceLayout.h"

#include "invoice/BottomBlock.h"
#include "invoice/InvoiceFormats.h"
#include "invoice/InvoiceItemTable.h"
#include "invoice/InvoicePageHead.h"
#include "invoice/LayoutContext.h"
#include "invoice/LayoutText.h"
#include "invoice/ScissorsPicture.h"
#include "records/InvoiceCalculator.h"
#include "records/StringHelpers.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

#include <algorithm>
#include <utility>

namespace bexa {

namespace {

// The right end of the totals captions, left of the amounts.
constexpr float TotalsCaptionInset = 0.85f;
constexpr float CouponMargin = 0.625f;
constexpr float CouponNoteMargin = 0.25f;
// The least room between a caption and the amount or message beside it.
constexpr float AmountGap = 0.1f;

} // namespace

InvoiceLayout::InvoiceLayout(LayoutContext& context, InvoicePageHead& head, InvoiceItemTable& itemTable)
    : m_context(context)
    , m_head(head)
    , m_itemTable(itemTable)
{
}

namespace {

// Extends the list of the pages before page k ("Page" when k is 1) to the pages before n.
void appendForwardPages(QString& list, int k, int n)
{
    // Each entry brings its own separator, so a list can be extended later: k = 1 and n = 4 turn
    // "Page" into "Page 1, 2, 3". Nothing is added when k has reached n.
    for (; k < n; ++k) {
        if (k > 1)
            list += QLatin1Char(',');
        list += QLatin1Char(' ');
        list += LayoutText::integer(k);
    }
}

} // namespace

QString InvoiceLayout::ForwardPageList(int n)
{
    QString list = QStringLiteral("Page");
    appendForwardPages(list, 1, n);
    return list;
}

const QString& InvoiceLayout::forwardPageList(int n)
{
    // Every page's footer lists the pages before it: each page adds one to the last list.
    if (n < m_forwardListEnd) {
        // The stored list covers the pages before m_forwardListEnd and can only grow, so a smaller
        // n starts again. That happens when the printing pass returns to page 2 after the counting
        // pass went further.
        m_forwardList = QStringLiteral("Page");
        m_forwardListEnd = 1;
    }
    appendForwardPages(m_forwardList, m_forwardListEnd, n);
    // The next call continues here. The returned reference shows the member itself, so its text
    // changes with later calls.
    m_forwardListEnd = std::max(m_forwardListEnd, n);
    return m_forwardList;
}

namespace {

// The counting layout draws nothing and leaves the progress window alone, however it ends.
class CountingPass {
public:
    // Takes the progress pointer out of the context, so the null checks in layOut skip the window
    // during counting.
    explicit CountingPass(LayoutContext& context)
        : m_context(context)
        , m_progress(std::exchange(context.progress, nullptr))
    {
        m_context.report.SetCounting(true);
    }
    // Runs on an exception too, so the report does not stay in counting mode and the context gets
    // its progress pointer back.
    ~CountingPass()
    {
        m_context.report.SetCounting(false);
        m_context.progress = m_progress;
    }
    // A copy would restore the report and the progress pointer a second time, at the wrong moment.
    CountingPass(const CountingPass&) = delete;
    CountingPass& operator=(const CountingPass&) = delete;

private:
    LayoutContext& m_context;
    TRWProgress* m_progress;
};

} // namespace

void InvoiceLayout::RenderInvoice()
{
    // The index comes first because both passes expand descriptions, and the row heights that
    // decide the page breaks depend on them.
    m_itemTable.IndexMemos();
    // With the count at 0, footers of the counting pass fall back to their own page number.
    m_pageCount = 0;
    m_pageCount = countPages();
    layOut();
}

int InvoiceLayout::countPages()
{
    const CountingPass counting(m_context);
    layOut();
    // The total is read before the guard's destructor ends counting.
    return m_context.report.PageTotal();
}

void InvoiceLayout::layOut()
{
    TReportWorks& report = m_context.report;
    InvoiceDocument& document = m_context.document;
    const int format = m_context.options.format;
    const int m = m_context.options.maxLineItems;
    const LayoutContext::SettingsPass settingsPass(m_context);

    if (m_context.progress)
        m_context.progress->Show();
    report.BeginReport();
    const float tableWidth = m_context.tableWidth();
    report.SetBottomMargin(m_context.formatBottomMargin());
    // The top margin is stored in hundredths: 50 becomes 0.5.
    report.SetTopMargin(static_cast<float>(m_context.layout.topMargin()) / 100.0f);
    m_head.PrintInvoiceBody();

    InvoiceCalculator calculator;
    // Both passes must start with nothing carried, or the first page totals of the printing pass
    // would be reduced by the amount left from counting.
    m_carriedTotal = Money();
    const ItemTableKind table = InvoiceFormats.at(static_cast<std::size_t>(format)).table;
    const auto running = [&] { return InvoiceItemTable::rowsTotal(calculator, table); };
    int rowsOnPage = 0;
    int lastIndex = 0;
    const int count = m_context.itemCount();
    for (int i = 1; i <= count; ++i) {
        const TLineItem& item = document.FLineItems[static_cast<std::size_t>(i - 1)];
        if (item.Quantity > 0) {
            // The cells are made before the page decision because RowBottom needs the texts to
            // tell how far down the row would reach. The zero amount given to the trial footer
            // does not matter: its drops depend only on the page number.
            const QStringList cells = m_itemTable.LineCells(format, item);
            // A row that would reach into the footer starts the next page.
            const int footerTop = yAtBottomMargin(pageFooter(lastIndex, Money()).start(report.BottomMargin()));
            // A row too tall for any page still prints when it is the first on its page; without
            // the rowsOnPage test it would leave an empty page behind. The footer printed here
            // excludes the current row, which is added to the calculator only afterwards.
            if (rowsOnPage > 0 && report.RowBottom(cells) > footerTop) {
                endPage(lastIndex, running());
                rowsOnPage = 0;
            }
            m_itemTable.PrintLineItem(cells);
            calculator.addLine(item.Quantity, item.UnitCost, item.Tax1, item.Tax2);
            report.FinishRow();
            lastIndex = i;
            // A full page is closed at once, even after the last item. With a limit of 13 and 26
            // short rows, pages end after rows 13 and 26 and the totals stand alone on page 3.
            if (++rowsOnPage == m) {
                endPage(i, running());
                rowsOnPage = 0;
            }
        }
        if (!m_context.stepProgress())
            break;
    }

    const InvoiceCalculator::Totals totals =
        calculator.finish(document.FShipping, document.FCredit);
    // The document keeps the shipping amount from the calculator, so the printing pass starts from
    // the value the counting pass left.
    document.FShipping = totals.shipping;
    // Must be set before totalsBlock, because the pay coupon copies it into its text.
    m_totalDue = totals.due;
    // Taken before the blank line, so that line does not count as part of the rows.
    const int rowsEnd = report.Cursor().y();
    report.NewLine();
    const float bottom = m_context.formatBottomMargin();
    const float x = tableWidth - TotalsCaptionInset;
    BottomBlock block = totalsBlock(x, running(), totals);
    float start = block.start(bottom);
    // The totals never stand over a row: they go on a page of their own.
    if (rowsOnPage > 0 && yAtBottomMargin(start) < rowsEnd) {
        endPage(lastIndex, running());
        // The block is built again because the page number has changed: going from page 1 to 2
        // adds the date and page line and a second rule, and so changes the start.
        block = totalsBlock(x, running(), totals);
        start = block.start(bottom);
    }
    block.print(report, start);
    if (m_context.progress)
        m_context.progress->Complete();
    report.EndReport();
    if (m_context.progress)
        m_context.progress->Hide();
}

// Finds the y of a given bottom margin by setting it for a moment and then putting the current one
// back, so measuring has no lasting effect on the page.
int InvoiceLayout::yAtBottomMargin(float bottomMargin)
{
    TReportWorks& report = m_context.report;
    const float current = report.BottomMargin();
    report.SetBottomMargin(bottomMargin);
    const int y = report.MarginBox().bottom();
    report.SetBottomMargin(current);
    return y;
}

void InvoiceLayout::endPage(int itemIndex, Money running)
{
    // The footer goes first, since it reads the number of the page being closed.
    PrintPageFooter(itemIndex, running);
    m_context.report.NewPage();
}

BottomBlock InvoiceLayout::totalsBlock(float x, Money linesTotal,
                                       const InvoiceCalculator::Totals& totals)
{
    TReportWorks& report = m_context.report;
    InvoiceDocument& document = m_context.document;
    const RenderOptions& options = m_context.options;
    const bool severalPages = report.PageNum() > 1;
    const auto totalLine = [this, x](QString caption, QString amount) {
        // The steps run after totalsBlock has returned, so caption and amount are moved into them
        // and not held by reference.
        return [this, x, caption = std::move(caption), amount = std::move(amount)] {
            printTotalText(caption, x, amount);
        };
    };

    BottomBlock block;
    block.add(0, [&report] { report.HorzLine(); });
    const QString subtotal = LayoutText::text(m_context.catalogue.totalsSubtotal());
    if (severalPages) {
        // The totals stand on the last page, so its own number is also the page total.
        const QString page = LayoutText::pageOf(report.PageNum(), report.PageNum());
        block.add(0.1f, [this, &report, page] {
            printPrintedOnAndPage(page);
            report.SetFontStyle(0);
        });
        block.add(0.2f, [&report] { report.HorzLine(); });
        block.add(0.35f, totalLine(subtotal + QStringLiteral(" (") + LayoutText::integer(m_context.itemCount()) +
                                       QStringLiteral(" Items): "),
                                   LayoutText::amount(linesTotal)));
    } else {
        block.add(0.05f, totalLine(subtotal + QStringLiteral(":"), LayoutText::amount(linesTotal)));
    }
    const auto taxCaption = [this](int tax) {
        return LayoutText::text(m_context.catalogue.taxName(tax)) + QStringLiteral(":");
    };
    // The discount table folds discounts into its rows; a positive second tax still
    // prints as a tax.
    if (isDiscountFormat(options.format)) {
        // Takes the discounts back out of the second tax, since the rows already include them. A
        // line of 100 at -10 percent and one of 100 at +6 give a tax2Total of -4 and a
        // discountTotal of -10, which leaves 6 to print as tax.
        const Money tax2 = totals.tax2Total - totals.discountTotal;
        if (tax2 != Money())
            block.add(0.2f, totalLine(taxCaption(2), LayoutText::amount(tax2)));
    } else if (totals.tax2Total != Money() || options.showTax2) {
        block.add(0.2f, totalLine(taxCaption(2), LayoutText::amount(totals.tax2Total)));
    }
    if (totals.tax1Total != Money() || options.showTax1)
        block.add(0.2f, totalLine(taxCaption(1), LayoutText::amount(totals.tax1Total)));
    if (totals.shipping.isPositive() || options.showShipping)
        block.add(0.2f, totalLine(m_context.translated(TranslatedWord::Shipping) + QStringLiteral(":"),
                                  LayoutText::amount(totals.shipping)));

    const bool hasCredit = totals.hasCredit();
    if (hasCredit || m_context.catalogue.showCredits()) {
        QString caption = m_context.translated(TranslatedWord::Credit);
        if (hasCredit)
            caption += QStringLiteral(" (") + m_context.dateText(document.FCreditDate) + QStringLiteral(")");
        block.add(0.2f, totalLine(caption + QStringLiteral(":"), QStringLiteral("(") +
                                                                     LayoutText::amount(totals.creditAmount) +
                                                                     QStringLiteral(")")));
    } else {
        // An empty step keeps the room of the credit line, so the block is equally high with and
        // without it.
        block.add(0.2f, [] {});
    }

    const std::string estimate = m_context.catalogue.translation(TranslatedWord::Estimate);
    QString dueCaption;
    Money dueAmount = totals.due;
    // Tested before the sign, so an estimate keeps its caption and its signed amount even when the
    // sum is negative.
    if (Contains(UpCaseString(document.FDocumentTitle), UpCaseString(estimate))) {
        dueCaption = LayoutText::text(estimate);
    } else if (!totals.due.isNegative()) {
        dueCaption = m_context.translated(TranslatedWord::Total);
    } else {
        // The caption carries the meaning of the sign: a due of -25.00 prints as an account
        // balance of 25.00. A due of exactly zero still takes the total caption.
        dueCaption = m_context.translated(TranslatedWord::Account) + QLatin1Char(' ') +
                     m_context.translated(TranslatedWord::Balance);
        dueAmount = totals.due.abs();
    }
    const std::string message = m_context.layout.reprintMessage();
    // Has to happen before addPayCoupon, which copies the message into its last row.
    if (!message.empty())
        document.FStatementMessage = message;
    const bool payCoupon = InvoiceFormats.at(static_cast<std::size_t>(options.format)).payCoupon;
    // Both captures read the outer dueCaption, not each other, so each gets exactly one colon.
    block.add(0.2f, [this, &report, x, dueCaption = dueCaption + QStringLiteral(":"),
                     dueLine = totalLine(dueCaption + QStringLiteral(":"), LayoutText::amount(dueAmount)),
                     payCoupon] {
        // Bold is switched on before the caption is printed and measured, so the width given to
        // printStatement matches the printed caption.
        report.BoldOn();
        dueLine();
        printStatement(x - report.TextWidth(dueCaption));
        if (payCoupon)
            printScissors();
    });
    if (payCoupon)
        addPayCoupon(block);
    return block;
}

void InvoiceLayout::PrintTotalLine(const QString& caption, float x, Money amount)
{
    printTotalText(caption, x, LayoutText::amount(amount));
}

void InvoiceLayout::printTotalText(const QString& caption, float x, const QString& amount)
{
    TReportWorks& report = m_context.report;
    report.ClearTabs();
    report.SetTab(jRight, x);
    report.PrintTab(1, caption);
    // The amount keeps clear of its caption, printed smaller where it would not.
    const float leftMargin = report.LeftMargin();
    // The left margin is moved to just right of the caption while the amount prints, then
    // restored. With a margin of 0.5 and x at 6.65 the amount may start at 7.25.
    report.SetLeftMargin(leftMargin + x + AmountGap);
    report.PrintRight(amount);
    report.SetLeftMargin(leftMargin);
}

void InvoiceLayout::printPrintedOnAndPage(const QString& pageText)
{
    TReportWorks& report = m_context.report;
    m_context.RWSystem1.SetFormatString(LayoutText::text(m_context.document.FDateFormat));
    m_context.RWSystem1.Print();
    report.SetReportFont(m_context.RWSystem3.Font());
    report.PrintRight(pageText);
}

void InvoiceLayout::PrintPageFooter(int itemIndex, Money running)
{
    TReportWorks& report = m_context.report;
    const BottomBlock footer = pageFooter(itemIndex, running);
    footer.print(report, footer.start(report.BottomMargin()));
    // Updated only after printing: the footer still needs the total carried from the page before.
    m_carriedTotal = running;
}

BottomBlock InvoiceLayout::pageFooter(int itemIndex, Money running)
{
    TReportWorks& report = m_context.report;
    const int page = report.PageNum();
    const QString pageText = LayoutText::pageOf(page, std::max(m_pageCount, page));
    const FontSpec footerFont = m_context.RWSystem1.Font();
    // Copied now, because the steps run later. If page 1 closes at 100.00 and page 2 at 250.00,
    // page 2 shows 100.00 forward, 150.00 for the page and a subtotal of 250.00.
    const Money carried = m_carriedTotal;
    BottomBlock footer;
    footer.add(0.25f, [&report] { report.HorzLine(); });
    footer.add(0.1f, [this, pageText] { printPrintedOnAndPage(pageText); });
    footer.add(0.2f, [&report, footerFont] {
        report.HorzLine();
        report.SetFontNameSize(footerFont.name, footerFont.size);
    });
    // These two lines raise the sum of the drops from 0.9 on page 1 to 1.35 on later pages, so
    // later pages have less room for rows.
    if (page > 1) {
        footer.add(0.2f, [this, &report, page, carried] {
            report.SetFontStyle(0);
            report.PrintRight(QStringLiteral("Forward (") + forwardPageList(page) + QStringLiteral("):  ") +
                              LayoutText::amount(carried));
        });
        footer.add(0.25f, [&report, page, running, carried] {
            report.PrintRight(QStringLiteral("Total (Page ") + LayoutText::integer(page) +
                              QStringLiteral("):  ") + LayoutText::amount(running - carried));
        });
    }
    footer.add(0.35f, [this, &report, footerFont, itemIndex, running] {
        report.SetFontStyle(footerFont.style);
        report.PrintRight(m_context.translated(TranslatedWord::Subtotal) + QStringLiteral(" (") +
                          LayoutText::integer(itemIndex) + QStringLiteral(" Items):  ") +
                          LayoutText::amount(running));
    });
    return footer;
}

void InvoiceLayout::printStatement(float captionLeft)
{
    TReportWorks& report = m_context.report;
    // The message keeps clear of the caption of the total, printed smaller where it would not.
    const float rightMargin = report.RightMargin();
    // captionLeft is measured from the left margin, the right margin from the other edge. With a
    // printable width of 8, a left margin of 0.5 and a caption at 5, it becomes 2.6, and the
    // message ends at 5.4, which is 0.1 before the caption.
    report.SetRightMargin(m_context.PrintableWidth() - report.LeftMargin() - captionLeft + AmountGap);
    m_context.RWStatement.SetTabPosition(0);
    m_context.PrintSectionText(m_context.RWStatement, TextSection::Statement, m_context.document.FStatementMessage);
    report.SetRightMargin(rightMargin);
}

void InvoiceLayout::printScissors()
{
    TReportWorks& report = m_context.report;
    // The margins stay at 0 afterwards, so the coupon's rule that follows starts from them;
    // addPayCoupon then sets its own.
    report.SetLeftMargin(0);
    report.SetRightMargin(0);
    report.GotoX(0);
    report.PrintPicture(ScissorsPicture());
}

void InvoiceLayout::addPayCoupon(BottomBlock& block)
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    block.add(0.25f, [&report] { report.HorzLine(); });
    block.add(0.05f, [&report] {
        report.SetRightMargin(CouponMargin);
        // The note starts further left than the rows, so the left margin is narrow for this text
        // only and widens to CouponMargin for the rows.
        report.SetLeftMargin(CouponNoteMargin);
        report.GotoX(0);
        report.PrintText(QStringLiteral("Please return bottom portion with your payment"));
        report.SetLeftMargin(CouponMargin);
    });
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
        // Each step takes its own copy of the text, since the rows array is gone when the block
        // prints.
        block.add(row.drop, [this, line = row.text] {
            m_context.RWText1.SetText(line);
            m_context.RWText1.Print();
        });
    }
}

} // namespace bexa
