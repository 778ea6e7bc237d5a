#pragma once

#include "records/TranslatedWord.h"

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bexa {

class InvoiceItemTable;
class InvoiceTextItem;
class LayoutContext;

// The head that begins every page of an invoice: logo, title, the seller's header
// lines, the Bill To and Ship To blocks, on page 1 the notations, the number and date,
// the shipping, customer and terms line and the head of the item table.
class InvoicePageHead {
public:
    InvoicePageHead(LayoutContext& context, InvoiceItemTable& itemTable);

    // Logo, title line and the six header lines; I-7 and I-8 add number and date.
    void PrintInvoiceHeader();
    void PrintTitleLine();
    // The whole page head, ending with the item table's head and the rows' font.
    void PrintInvoiceBody();
    // Plain notations on one line; "title=value" parts joined by "&" as a table.
    void PrintNotations(InvoiceTextItem& item, const std::string& text);
    std::string FormatCustomerID() const;
    // The logo at its place, when shown; a picture that cannot be read is no logo.
    void PrintLogo(bool show);

    // Labels of the shipping, customer and terms line as the last head read them.
    QString FShippedAlias;
    QString FCustomerAlias;
    QString FTermsLabel;

    // "title=value" parts of notations: split at "&", then at each part's first "=";
    // blank parts are dropped.
    static std::vector<std::pair<std::string, std::string>> NotationParts(std::string_view text);
    // Whether notations are a list of "title=value" pairs to print as a table: every part
    // has its title. A plain text that holds "&" or "=" prints as it is.
    static bool IsNotationTable(std::string_view text);

private:
    void printHeaderLine(int line);
    void printNumberInHeader(const QString& text);
    void printBlocks();
    void printNotationsOfFirstPage();
    std::string completedNotations() const;
    void printNumberAndDate();
    void printShipCustomerTerms();
    // [Translate] key in upper case.
    QString upperTranslated(TranslatedWord word) const;

    LayoutContext& m_context;
    InvoiceItemTable& m_itemTable;
    // The last title's width, and the line below it, which the title still reaches into.
    float m_titleWidth = 0;
    int m_titleBandY = -1;
};

// Line k of a list; empty past its end.
std::string lineAt(const std::vector<std::string>& lines, std::size_t k);

} // namespace bexa
