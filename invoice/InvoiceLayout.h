#pragma once

#include "records/InvoiceCalculator.h"

#include <QString>

namespace bexa {

class BottomBlock;
class InvoiceItemTable;
class InvoicePageHead;
class LayoutContext;

// An invoice in one of the eight invoice formats: page heads, the item rows paged by
// MaxLineItems with a footer of carried totals on every full page, then the totals, the
// statement message and, in I-5 and I-6, the pay coupon. The amounts come from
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
    int pageCount() const;
    void printPrintedOnAndPage(const QString& pageText);
    // The totals, the statement message and, in I-5 and I-6, the pay coupon.
    BottomBlock totalsBlock(float x, Money linesTotal, const InvoiceCalculator::Totals& totals);
    // Whether a block starting at this bottom margin begins above the page position y.
    bool startsAbove(float bottomMargin, int y);
    void printTotalText(const QString& caption, float x, const QString& amount);
    void printStatement();
    void printScissors();
    void addPayCoupon(BottomBlock& block);

    LayoutContext& m_context;
    InvoicePageHead& m_head;
    InvoiceItemTable& m_itemTable;
    Money m_carriedTotal;
    Money m_totalDue;
};

} // namespace bexa
