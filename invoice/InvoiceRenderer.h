#pragma once

#include "invoice/InvoiceDocument.h"
#include "platform/core/IniFile.h"

#include <QString>

#include <functional>
#include <memory>

namespace bexa {

class TReportWorks;
class TRWProgress;

// How one layout is made: the format (index into InvoiceFormats), item rows per page and
// whether zero tax and shipping lines still print.
struct RenderOptions {
    int format = 0;
    int maxLineItems = 10;
    bool showTax1 = false;
    bool showTax2 = false;
    bool showShipping = false;
};

// Lays a document out through a report: the invoice in one of eight formats, the
// envelope, or in digest mode the digest. Every layout reads its settings afresh, starts
// with BeginReport and ends with EndReport, so the report's destination decides whether
// it fills the preview, prints or writes a print file. No window is needed.
class InvoiceRenderer {
public:
    // The report and the document must outlive the renderer.
    InvoiceRenderer(TReportWorks& report, InvoiceDocument& document, IniFile settings);
    ~InvoiceRenderer();

    // Driven during each layout; none by default.
    void SetProgress(TRWProgress* progress);
    // Receives the window caption a layout chooses.
    void SetCaptionHandler(std::function<void(const QString&)> handler);

    void Render(const RenderOptions& options);
    // The report's OnNewPage during a layout: the bottom margin and head of the new page.
    void NewPage();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace bexa
