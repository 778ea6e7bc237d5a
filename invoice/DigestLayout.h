#pragma once

#include "records/Money.h"

#include <string>
#include <vector>

namespace bexa {

class InvoicePageHead;
class LayoutContext;

// The sales digest of many filed invoices: a head with the sales and due totals of the
// rows, then one table row per invoice with the amount still due, recomputed from the log.
class DigestLayout {
public:
    DigestLayout(LayoutContext& context, InvoicePageHead& head);

    void RenderDigest();
    // The head of every digest page.
    void PrintDigestHeader();

private:
    void printSentences();
    void printFooter();
    std::vector<std::string> rowNumbers() const;

    LayoutContext& m_context;
    InvoicePageHead& m_head;
    // The sums of the head, computed once per layout.
    Money m_salesTotal;
    Money m_dueTotal;
};

} // namespace bexa
