#include "invoice/InvoiceRenderer.h"

#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

namespace bexa {

class InvoiceRenderer::Impl {
public:
    Impl(TReportWorks& report, InvoiceDocument& document, IniFile settings)
        : report(report), document(document), settings(std::move(settings))
    {
    }
    TReportWorks& report;
    InvoiceDocument& document;
    IniFile settings;
    TRWProgress* progress = nullptr;
    std::function<void(const QString&)> caption;
};

InvoiceRenderer::InvoiceRenderer(TReportWorks& report, InvoiceDocument& document, IniFile settings)
    : m_impl(std::make_unique<Impl>(report, document, std::move(settings)))
{
}

InvoiceRenderer::~InvoiceRenderer() = default;

void InvoiceRenderer::SetProgress(TRWProgress* progress)
{
    m_impl->progress = progress;
}

void InvoiceRenderer::SetCaptionHandler(std::function<void(const QString&)> handler)
{
    m_impl->caption = std::move(handler);
}

void InvoiceRenderer::Render(const RenderOptions&)
{
    m_impl->report.BeginReport();
    m_impl->report.EndReport();
}

void InvoiceRenderer::NewPage() {}

} // namespace bexa
