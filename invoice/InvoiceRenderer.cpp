/*
 * Chooses one of three layouts for a document and runs it until it ends or an exception aborts the
 * report. Render stores the options in the shared context first, since NewPage takes the format's
 * bottom margin from there while the layout is under way. Both test digest mode the same way, so a
 * page head matches the layout that is running.
 */
#include "invoice/InvoiceRenderer.h"

#include "invoice/InvoiceFormats.h"
#include "report/TReportWorks.h"

#include <algorithm>

namespace bexa {

// m_context is declared first in the class, so it exists before the parts that are built from it.
InvoiceRenderer::InvoiceRenderer(TReportWorks& report, InvoiceDocument& document, IniFile settings)
    : m_context(report, document, std::move(settings))
    , m_itemTable(m_context)
    , m_head(m_context, m_itemTable)
    , m_invoice(m_context, m_head, m_itemTable)
    , m_envelope(m_context, m_head)
    , m_digest(m_context, m_head)
{
}

void InvoiceRenderer::SetProgress(TRWProgress* progress)
{
    m_context.progress = progress;
}

void InvoiceRenderer::SetCaptionHandler(std::function<void(const QString&)> handler)
{
    m_context.captionHandler = std::move(handler);
}

void InvoiceRenderer::Render(const RenderOptions& options)
{
    m_context.options = options;
    // A format index outside the table, such as -1, falls back to format 0.
    if (options.format < 0 || options.format >= static_cast<int>(InvoiceFormats.size()))
        m_context.options.format = 0;
    m_context.options.maxLineItems = std::clamp(options.maxLineItems, MinLineItems, MaxLineItems);
    try {
        if (m_context.isDigest())
            m_digest.RenderDigest();
        else if (isEnvelope(m_context.options.format))
            m_envelope.RenderEnvelope();
        else
            m_invoice.RenderInvoice();
    } catch (const std::exception& error) {
        // An amount beyond the cents range must not end the program: the document is
        // dropped and the error shown.
        m_context.report.abortReport();
        m_context.report.ShowError(error);
    }
}

void InvoiceRenderer::NewPage()
{
    // Setting the margin again on each new page also cancels a lowerBottom made on the page
    // before.
    m_context.report.SetBottomMargin(m_context.formatBottomMargin());
    if (m_context.isDigest())
        m_digest.PrintDigestHeader();
    else
        m_head.PrintInvoiceBody();
}

} // namespace bexa
