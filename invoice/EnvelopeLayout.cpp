/*
 * Prints one envelope page through the shared layout context. RenderEnvelope drives the run: it
 * opens the report, prints the logo, then the return address unless that is suppressed, moves down
 * the configured number of lines and prints the addressee. The header items and the envelope text
 * item belong to the context, so their fonts, tags and tab are set again here just before use.
 * Progress is optional, and a null pointer skips its calls.
 */
#include "invoice/EnvelopeLayout.h"

#include "invoice/InvoicePageHead.h"
#include "invoice/LayoutContext.h"
#include "invoice/LayoutText.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

namespace bexa {

namespace {

constexpr int EnvelopeProgressSteps = 10;

FontSpec addresseeFont()
{
    return FontSpec{QStringLiteral("Arial"), 13, Qt::black, fsBold};
}

// The contact name and six address lines have switches; lines past them print.
constexpr std::size_t SwitchedLines = 6;

} // namespace

EnvelopeLayout::EnvelopeLayout(LayoutContext& context, InvoicePageHead& head)
    : m_context(context)
    , m_head(head)
{
}

void EnvelopeLayout::LoadEnvelopeLineSwitch(InvoiceTextItem& item)
{
    item.Tag = m_context.layout.headerOnEnvelope(item.Line);
}

void EnvelopeLayout::RenderEnvelope()
{
    TReportWorks& report = m_context.report;
    const InvoiceDocument& document = m_context.document;
    // Lives until the function returns, so it spans all the settings read below.
    const LayoutContext::SettingsPass settingsPass(m_context);
    TRWProgress* progress = m_context.progress;
    if (progress) {
        progress->SetStep(1);
        progress->SetMax(EnvelopeProgressSteps);
        progress->Show();
    }
    report.BeginReport();
    report.SetLineWidth(lwNormal);
    m_head.PrintLogo(m_context.layout.logoOnEnvelope());
    if (m_context.layout.purchaseOrderCaption())
        m_context.setCaption(LayoutText::text(lineAt(document.FShipToLines, 0) + " - " +
                                              document.FDocumentTitle + " " +
                                              m_context.catalogue.translation(TranslatedWord::Number) +
                                              " " + document.FInvoiceNumber));
    if (!m_context.layout.suppressed(SuppressedItem::EnvelopeReturnAddress))
        printReturnAddress();
    // A count of 0 or less adds no line, and the addressee then follows directly on what was
    // printed before.
    const int linesDown = m_context.layout.envelopeAddressTop();
    for (int n = 0; n < linesDown; ++n)
        report.NewLine();
    printAddressee();
    report.EndReport();
    if (progress) {
        progress->Complete();
        progress->Hide();
    }
}

void EnvelopeLayout::printReturnAddress()
{
    for (std::size_t k = 0; k < m_context.headerItems.size(); ++k) {
        // The item is a reference into the context, so the font and tag set here stay on it after
        // the envelope is done.
        InvoiceTextItem& item = m_context.headerItems[k];
        // Tag 1 prints in the line's invoice font.
        item.SetFont(m_context.headerFont(item.Line));
        LoadEnvelopeLineSwitch(item);
        m_context.PrintSectionText(item, item.Line, lineAt(m_context.document.FCompanyLines, k));
    }
}

void EnvelopeLayout::printAddressee()
{
    const InvoiceDocument& document = m_context.document;
    InvoiceTextItem& item = m_context.RWEnvelopeText;
    const int leftPercent = m_context.layout.envelopeAddressLeft();
    // The left edge is a share of the printable width: 40 percent of a width of 9 puts the tab at
    // 3.6.
    item.SetTabPosition(m_context.PrintableWidth() * static_cast<float>(leftPercent) / 100.0f);
    const std::vector<std::string> lines =
        m_context.layout.envelopeToBillingAddress() ? document.FBillToLines : document.FShipToLines;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Index 0 is the contact name, so the comparison includes 6: indexes 0 to 6 ask their
        // switch, and index 7 onwards gets tag 1.
        item.Tag = k <= SwitchedLines ? m_context.layout.envelopeLineSwitch(static_cast<int>(k)) : 1;
        item.SetFont(addresseeFont());
        m_context.PrintSectionText(item, TextSection::BillShip, lines[k]);
    }
}

} // namespace bexa
