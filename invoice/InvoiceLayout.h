#pragma once

#include "invoice/BottomBlock.h"
#include "records/InvoiceCalculator.h"

#include <QString>

namespace bexa {

class InvoiceItemTable;
class InvoicePageHead;
class LayoutContext;

// An invoice in one of the eight invoice formats: page heads, the item rows paged by the
// space above the footer and at most MaxLineItems to a page, with a footer of carried
// totals on every full page, then the totals, the statement message and, in I-5 and
// I-6, the pay coupon. The amounts come from
// InvoiceCalculator, so the printed total is the one the viewer and mailer compute.
class InvoiceLayout {
public:
    InvoiceLayout(LayoutContext& context, InvoicePageHead& head, InvoiceItemTable& itemTable);

    void RenderInvoice();
    // The footer of a full page after item index (from 1) with the running total.
    void PrintPageFooter(int itemIndex, Money running);
    // "Page", then " k," for every page before n, without the last comma.
    static QString ForwardPageList(int n);
    // Caption ending at x inches from the left margin, amount flush right.
    void PrintTotalLine(const QString& caption, float x, Money amount);

private:
    // Lays the document out once to the report's destination.
    void layOut();
    // Lays the document out without output; the pages it takes.
    int countPages();
    // The footer of the page with the rows up to item index, and the next page.
    void endPage(int itemIndex, Money running);
    BottomBlock pageFooter(int itemIndex, Money running);
    // ForwardPageList(n), extended from the last page's list.
    const QString& forwardPageList(int n);
    // The page position of the bottom margin at the given inches.
    int yAtBottomMargin(float bottomMargin);
    void printPrintedOnAndPage(const QString& pageText);
    // The totals, the statement message and, in I-5 and I-6, the pay coupon.
    BottomBlock totalsBlock(float x, Money linesTotal, const InvoiceCalculator::Totals& totals);
    void printTotalText(const QString& caption, float x, const QString& amount);
    void printStatement(float captionLeft);
    void printScissors();
    void addPayCoupon(BottomBlock& block);

    LayoutContext& m_context;
    InvoicePageHead& m_head;
    InvoiceItemTable& m_itemTable;
    Money m_carriedTotal;
    Money m_totalDue;
    // The pages of the document, once counted; 0 while counting.
    int m_pageCount = 0;
    QString m_forwardList = QStringLiteral("Page");
    // The page whose footer m_forwardList was made for.
    int m_forwardListEnd = 1;
};

} // namespace bexa
