#pragma once

#include "invoice/DigestLayout.h"
#include "invoice/EnvelopeLayout.h"
#include "invoice/InvoiceDocument.h"
#include "invoice/InvoiceItemTable.h"
#include "invoice/InvoiceLayout.h"
#include "invoice/InvoicePageHead.h"
#include "invoice/LayoutContext.h"
#include "invoice/RenderOptions.h"
#include "platform/core/IniFile.h"

#include <QString>

#include <functional>

namespace bexa {

class TReportWorks;
class TRWProgress;

// Lays a document out through a report: the invoice in one of eight formats, the
// envelope, or in digest mode the digest. Every layout reads its settings afresh, starts
// with BeginReport and ends with EndReport, so the report's destination decides whether
// it fills the preview, prints or writes a print file. No window is needed.
class InvoiceRenderer {
public:
    // The report and the document must outlive the renderer.
    InvoiceRenderer(TReportWorks& report, InvoiceDocument& document, IniFile settings);

    // Driven during each layout; none by default.
    void SetProgress(TRWProgress* progress);
    // Receives the window caption a layout chooses.
    void SetCaptionHandler(std::function<void(const QString&)> handler);

    // Format and rows per page are kept within their ranges.
    void Render(const RenderOptions& options);
    // The report's OnNewPage during a layout: the bottom margin and head of the new page.
    void NewPage();

private:
    LayoutContext m_context;
    InvoiceItemTable m_itemTable;
    InvoicePageHead m_head;
    InvoiceLayout m_invoice;
    EnvelopeLayout m_envelope;
    DigestLayout m_digest;
};

} // namespace bexa
