/*
 * Draws the top part of an invoice page through one shared TReportWorks, whose cursor, margins and
 * font carry over between steps, so the order of calls matters. PrintInvoiceBody runs the
 * sequence: header with logo and title, address blocks, notations on page 1, number and date, the
 * shipping, customer and terms line, then the item table's head. Text and settings come from the
 * LayoutContext, whose text items are reused with their tab position and font. PrintTitleLine
 * leaves the title's width and position for the header lines after it. Two steps write into the
 * document: the opened overflow file and the reprint terms.
 */
#include "invoice/InvoicePageHead.h"

#include "invoice/InvoiceFormats.h"
#include "invoice/InvoiceItemTable.h"
#include "invoice/LayoutContext.h"
#include "invoice/LayoutText.h"
#include "platform/core/ProgramFolder.h"
#include "records/InvoiceLogRoutines.h"
#include "records/StringHelpers.h"
#include "report/TReportWorks.h"

#include <algorithm>

namespace bexa {

namespace {

// Notations longer than this live in full in the overflow file.
constexpr std::size_t NotationsInLog = 75;
// Columns of one row of the notation table.
constexpr std::size_t NotationColumns = 5;
// A full row of five columns is 5 x 1.375 = 6.875 wide.
constexpr float NotationColumnWidth = 1.375f;
// Tab positions are stored as counts of quarter inches: a stored 6 becomes 1.5.
constexpr float QuarterInch = 0.25f;
// Between the title and a header line printed beside it.
constexpr float TitleGap = 0.125f;

// The cast turns a negative format into a huge index, so at() rejects it just as it does one past
// the end of the list.
bool isShipToFormat(int format)
{
    return InvoiceFormats.at(static_cast<std::size_t>(format)).shipTo;
}

} // namespace

QString InvoicePageHead::upperTranslated(TranslatedWord word) const
{
    return LayoutText::text(UpCaseString(m_context.catalogue.translation(word)));
}

std::string lineAt(const std::vector<std::string>& lines, std::size_t k)
{
    return k < lines.size() ? lines[k] : std::string();
}

// Both references are kept, so the context and the item table must outlive this head.
InvoicePageHead::InvoicePageHead(LayoutContext& context, InvoiceItemTable& itemTable)
    : m_context(context)
    , m_itemTable(itemTable)
{
}

void InvoicePageHead::PrintLogo(bool show)
{
    TReportWorks& report = m_context.report;
    // The logo's place is stored in hundredths: 150 becomes 1.5.
    const float left = static_cast<float>(m_context.layout.logoLeft()) / 100.0f;
    const float top = static_cast<float>(m_context.layout.logoTop()) / 100.0f;
    const LayoutContext::Picture& logo = m_context.picture(ProgramFolder::resolve(m_context.layout.logoName()));
    // The cursor moves before show is tested, so a call with show false still leaves it at the
    // logo's place.
    report.GotoXY(left, top);
    if (!show)
        return;
    // A metafile is preferred to an image when the picture holds both.
    if (!logo.metafile.isNull())
        report.PrintPicture(logo.metafile);
    else if (!logo.image.isNull())
        report.PrintPicture(logo.image);
}

void InvoicePageHead::PrintInvoiceHeader()
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    report.SetLineWidth(lwFine);
    if (m_context.layout.logoOnInvoice())
        PrintLogo(true);
    // The logo has moved the cursor to its own place; the title must start from the top whether or
    // not a logo was printed.
    report.GotoTop();
    if (!m_context.isDigest())
        m_context.setCaption(LayoutText::text(lineAt(document.FShipToLines, 0) +
                                              " - Invoice Number " + document.FInvoiceNumber));
    // Tag and font are read again from the layout on every call, before printHeaderLine passes the
    // items on, so a changed setting shows at the next layout.
    for (InvoiceTextItem& item : m_context.headerItems) {
        item.Tag = m_context.layout.headerOnInvoice(item.Line);
        item.SetFont(m_context.headerFont(item.Line));
    }
    // Must run before the header lines: printHeaderLine compares the cursor with the m_titleBandY
    // set here.
    PrintTitleLine();
    printHeaderLine(0);
    printHeaderLine(1);
    const bool numberInHeader = hasNumberInHeader(m_context.options.format) && !m_context.isDigest();
    if (numberInHeader)
        printNumberInHeader(QStringLiteral("No. ") + LayoutText::text(document.FInvoiceNumber));
    printHeaderLine(2);
    printHeaderLine(3);
    if (numberInHeader)
        printNumberInHeader(upperTranslated(TranslatedWord::Date) + QStringLiteral(": ") +
                            m_context.dateText(document.FInvoiceDate));
    printHeaderLine(4);
    printHeaderLine(5);
    report.NewLine();
}

void InvoicePageHead::printHeaderLine(int line)
{
    InvoiceTextItem& item = m_context.headerItems.at(static_cast<std::size_t>(line));
    const std::string text = lineAt(m_context.document.FCompanyLines, static_cast<std::size_t>(line));
    TReportWorks& report = m_context.report;
    // The title is taller than a line: a header line on the line below it ends before the
    // title begins, in a smaller font where it is too long.
    if (report.Cursor().y() != m_titleBandY) {
        m_context.PrintSectionText(item, item.Line, text);
        return;
    }
    // The right margin is widened for this one line and then put back, or all later text would
    // stay narrow. With a margin of 0.5 and a title 3 wide, the line must end 0.5 + 3 + 0.125 =
    // 3.625 from the right edge.
    const float rightMargin = report.RightMargin();
    report.SetRightMargin(rightMargin + m_titleWidth + TitleGap);
    m_context.PrintSectionText(item, item.Line, text);
    report.SetRightMargin(rightMargin);
}

void InvoicePageHead::printNumberInHeader(const QString& text)
{
    m_context.report.SetReportFont(m_context.sectionFont(TextSection::NoAndDate));
    m_context.report.PrintRight(text);
}

void InvoicePageHead::PrintTitleLine()
{
    TReportWorks& report = m_context.report;
    report.SetReportFont(FontSpec{QStringLiteral("Arial"), 20, Qt::black, fsBold | fsItalic});
    QString title = LayoutText::text(m_context.document.FDocumentTitle);
    const std::string notice = m_context.layout.reprintNotice();
    if (!notice.empty())
        title += QStringLiteral(" - ") + LayoutText::text(notice);
    // Measured while the title's own font is still set; after the change to 12 points below, the
    // width would come out too small.
    m_titleWidth = report.TextWidth(title);
    report.PrintRight(title);
    report.NewLine();
    m_titleBandY = report.Cursor().y();
    report.SetReportFont(FontSpec{report.ReportFont().name, 12, Qt::black, 0});
}

void InvoicePageHead::PrintInvoiceBody()
{
    TReportWorks& report = m_context.report;
    PrintInvoiceHeader();
    report.DoubleLine();
    report.SetReportFont(FontSpec{QStringLiteral("Arial"), 10, Qt::black, report.ReportFont().style});
    report.NewLine();
    printBlocks();
    m_context.stepProgress();
    report.NewLine();
    report.NewLine();
    m_context.RWText3.SetTabPosition(0);
    report.NewLine();
    report.NewLine();
    // On later pages the notations are skipped, so the head takes less height there than on page
    // 1.
    if (report.PageNum() == 1 && !m_context.document.FNotations.empty())
        printNotationsOfFirstPage();
    report.NewLine();
    report.NewLine();
    if (!hasNumberInHeader(m_context.options.format))
        printNumberAndDate();
    // RWText3 is shared with the notations and the number line, which may leave it bold or in
    // another section's font; style and tab position are reset for whatever uses it next.
    FontSpec plain = m_context.RWText3.Font();
    plain.style = 0;
    m_context.RWText3.SetFont(plain);
    m_context.RWText3.SetTabPosition(0);
    report.NewLine();
    report.DoubleLine();
    report.NewLine();
    printShipCustomerTerms();
    m_itemTable.PrintItemTableHead(m_context.options.format);
    // Set after the table's head has been printed, so that the item rows which follow start in
    // their own font.
    report.SetReportFont(m_context.sectionFont(TextSection::LineItems));
    report.NewLine();
}

void InvoicePageHead::printBlocks()
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    const bool shipTo = isShipToFormat(m_context.options.format);
    const float billToPosition =
        static_cast<float>(m_context.layout.billToTabPosition()) * QuarterInch;
    const float shipToPosition =
        static_cast<float>(m_context.layout.shipToTabPosition()) * QuarterInch;

    InvoiceTextItem& caption = m_context.RWText2;
    caption.SetTabPosition(billToPosition);
    m_context.PrintSectionText(caption, TextSection::LineItemHeader,
                               m_context.catalogue.headingText(Heading::BillTo));
    if (shipTo) {
        caption.SetTabPosition(shipToPosition);
        m_context.PrintSectionText(caption, TextSection::LineItemHeader,
                                   m_context.catalogue.headingText(Heading::ShipTo));
    }
    report.NewLine();

    InvoiceTextItem& lines = m_context.RWText1;
    const std::size_t billCount = document.FBillToLines.size();
    const std::size_t shipCount = document.FShipToLines.size();
    // The longer block sets the number of rows. With 3 Bill To and 5 Ship To lines there are 5
    // rows, the last two with Ship To text alone; without a Ship To block the count is 3.
    const std::size_t count = shipTo ? std::max(billCount, shipCount) : billCount;
    for (std::size_t p = 0; p < count; ++p) {
        report.NewLine();
        if (p < billCount) {
            lines.SetTabPosition(billToPosition);
            m_context.PrintSectionText(lines, TextSection::BillShip, document.FBillToLines[p]);
        }
        if (shipTo && p < shipCount) {
            lines.SetTabPosition(shipToPosition);
            m_context.PrintSectionText(lines, TextSection::BillShip, document.FShipToLines[p]);
        }
    }
}

void InvoicePageHead::printNotationsOfFirstPage()
{
    const std::string& notations = m_context.document.FNotations;
    // The length is taken without surrounding blanks, but the text is passed on untrimmed. Exactly
    // 75 characters still count as complete; from 76 on the overflow file is asked for the rest.
    if (Trim(notations).size() <= NotationsInLog)
        PrintNotations(m_context.RWText3, notations);
    else
        PrintNotations(m_context.RWText3, completedNotations());
}

std::string InvoicePageHead::completedNotations() const
{
    InvoiceDocument& document = m_context.document;
    // The opened file is kept in the document, so later calls reuse it. While it cannot be opened,
    // the next call tries again, and the notations held in the document are printed as they are.
    if (!document.FOverflowFile)
        document.FOverflowFile = OverflowFile::openIfReadable(OverflowFileName);
    OverflowRecord record;
    if (!document.FOverflowFile || !FindOverflow(*document.FOverflowFile, document.FInvoiceNumber, record))
        return document.FNotations;
    // The document's own text stays in front and only what lies beyond its length is taken from
    // the overflow record: with 80 characters here and 200 there, the last 120 are appended. A
    // record that is no longer than the document's text adds nothing.
    const std::string_view full = Trim(record.Notations);
    if (full.size() <= document.FNotations.size())
        return document.FNotations;
    return document.FNotations + std::string(full.substr(document.FNotations.size()));
}

// "PO=12 & Rep = Ann" gives (PO, 12) and (Rep, Ann). "a=b=c" gives (a, b=c), as only the first "="
// splits. A part without "=" gets an empty title, and "=x" is kept with an empty title too, which
// is what IsNotationTable looks for.
std::vector<std::pair<std::string, std::string>> InvoicePageHead::NotationParts(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> parts;
    while (true) {
        const std::size_t amp = text.find('&');
        const std::string_view part = text.substr(0, amp);
        const std::size_t equals = part.find('=');
        std::string_view title;
        std::string_view value = part;
        if (equals != std::string_view::npos) {
            title = Trim(part.substr(0, equals));
            value = part.substr(equals + 1);
        }
        value = Trim(value);
        if (!title.empty() || !value.empty())
            parts.emplace_back(title, value);
        if (amp == std::string_view::npos)
            break;
        text = text.substr(amp + 1);
    }
    return parts;
}

// "Smith & Sons" yields two parts without titles and is no table; a single untitled part is enough
// to make the whole text plain. The test for no parts is needed because all_of is true for an
// empty list.
bool InvoicePageHead::IsNotationTable(std::string_view text)
{
    const auto parts = NotationParts(text);
    return !parts.empty() && std::all_of(parts.begin(), parts.end(), [](const auto& part) { return !part.first.empty(); });
}

void InvoicePageHead::PrintNotations(InvoiceTextItem& item, const std::string& text)
{
    TReportWorks& report = m_context.report;
    report.NewLine();
    // A plain text may hold "&" ("Smith & Sons") or "="; only title=value parts make a table.
    if (!IsNotationTable(text)) {
        item.Tag = 2;
        m_context.PrintSectionText(item, TextSection::Notations, text);
        return;
    }
    report.SetReportFont(m_context.sectionFont(TextSection::Notations));
    const auto parts = NotationParts(text);
    // Each group of up to five parts becomes a table of its own, with the titles as its head and
    // the values as its one row. Seven parts give a table of five columns and then one of two.
    for (std::size_t first = 0; first < parts.size(); first += NotationColumns) {
        const std::size_t columns = std::min(NotationColumns, parts.size() - first);
        report.CreateTable(static_cast<int>(columns));
        for (std::size_t c = 0; c < columns; ++c) {
            const int column = static_cast<int>(c) + 1;
            report.SetColumnJustify(column, jLeft);
            report.SetColumnTitle(column, LayoutText::text(parts[first + c].first));
            report.SetColumnWidth(column, NotationColumnWidth);
        }
        report.HeaderRule = 1;
        report.BeginTable();
        for (std::size_t c = 0; c < columns; ++c)
            report.PrintCell(static_cast<int>(c) + 1, LayoutText::text(parts[first + c].second));
        report.EndRow();
    }
    // Taken before the blank lines, so the loop below can tell whether they got past the table.
    // The loop also ends when the report stops running.
    const int tableBottom = report.Cursor().y();
    report.NewLine();
    report.NewLine();
    // Lines below the table, however many rows it took.
    while (report.Running && report.Cursor().y() < tableBottom)
        report.NewLine();
}

void InvoicePageHead::printNumberAndDate()
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    InvoiceTextItem& line = m_context.RWText3;
    report.NewLine();
    // The bold font stays on the item only when the number is suppressed; otherwise the section
    // font replaces it just below.
    FontSpec bold = line.Font();
    bold.style = fsBold;
    line.SetFont(bold);
    if (!m_context.layout.suppressed(SuppressedItem::InvoiceNumber)) {
        line.SetFont(m_context.sectionFont(TextSection::NoAndDate));
        // A title "Invoice" with the word "Number" prints as "INVOICE NUMBER: " and the number.
        // Suppressing the number does not suppress the date, which is printed flush right in
        // either case.
        const std::string caption =
            document.FDocumentTitle + " " + m_context.catalogue.translation(TranslatedWord::Number);
        line.SetText(LayoutText::text(UpCaseString(caption)) + QStringLiteral(": ") +
                     LayoutText::text(document.FInvoiceNumber));
        line.Print();
    }
    report.PrintRight(upperTranslated(TranslatedWord::Date) +
                      QStringLiteral(": ") + m_context.dateText(document.FInvoiceDate));
}

void InvoicePageHead::printShipCustomerTerms()
{
    TReportWorks& report = m_context.report;
    InvoiceDocument& document = m_context.document;
    const LayoutSettings& layout = m_context.layout;
    report.SetReportFont(FontSpec{QStringLiteral("Arial"), 9, report.ReportFont().color, 0});
    bool printed = false;

    // The three labels are stored even when their item is suppressed, so the public fields are
    // filled after every head.
    FShippedAlias = LayoutText::text(m_context.catalogue.shippedAlias());
    if (!layout.suppressed(SuppressedItem::ShippingMethod)) {
        report.GotoX(0);
        report.PrintText(FShippedAlias + QStringLiteral(": ") + LayoutText::text(document.FShipVia));
        printed = true;
    }
    FCustomerAlias = LayoutText::text(m_context.catalogue.customerAlias());
    if (!layout.suppressed(SuppressedItem::CustomerID)) {
        report.PrintCenter(FCustomerAlias + QStringLiteral(": ") + LayoutText::text(FormatCustomerID()));
        printed = true;
    }
    const std::string translatedTerms = m_context.catalogue.translation(TranslatedWord::Terms);
    // A translation of the terms word wins; the catalogue's alias serves when there is none.
    FTermsLabel = translatedTerms.empty() ? LayoutText::text(m_context.catalogue.termsAlias())
                                          : LayoutText::text(translatedTerms);
    if (!layout.suppressed(SuppressedItem::PaymentTerms)) {
        // Reprint terms replace the terms in the document itself, not just on this page, so later
        // readers of FTerms see them too. This happens only while the payment terms are not
        // suppressed.
        const std::string reprintTerms = layout.reprintTerms();
        if (!reprintTerms.empty())
            document.FTerms = reprintTerms;
        report.PrintRight(FTermsLabel + QStringLiteral(": ") + LayoutText::text(document.FTerms));
        printed = true;
    }
    // With all three items suppressed there is no text to underline, so the rule and its spacing
    // are left out.
    if (printed) {
        report.NewLine();
        report.HorzLine();
        report.NewLine();
    }
}

// Built from the initials of the first two Ship To lines; a missing line counts as empty. If these
// are JS and AC, formats 0 to 3 give JS-AC, JS|AC, JS@AC and JS (AC). Another format gives an
// empty ID, and the label is then printed with nothing after it.
std::string InvoicePageHead::FormatCustomerID() const
{
    const std::string a = MakeInitials(lineAt(m_context.document.FShipToLines, 0));
    const std::string b = MakeInitials(lineAt(m_context.document.FShipToLines, 1));
    switch (m_context.catalogue.customerIdFormat()) {
    case 0: return a + "-" + b;
    case 1: return a + "|" + b;
    case 2: return a + "@" + b;
    case 3: return a + " (" + b + ")";
    default: return {};
    }
}

} // namespace bexa
