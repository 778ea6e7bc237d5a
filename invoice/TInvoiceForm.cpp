/*
 * Prepares the report component and the printer's page, then has the renderer lay out the current
 * document. The constructor sets up the report and connects its new-page signal to the renderer;
 * FormActivate reloads the display settings and ends in Render, which names the job, passes the
 * options on and emits LaidOut. Choosing a format and applying its page are separate steps, so a
 * caller that wants another page must do both before rendering.
 */
#include "invoice/TInvoiceForm.h"

#include "invoice/InvoiceFormats.h"
#include "invoice/InvoicePreviewWindow.h"
#include "invoice/InvoiceRenderer.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/LayoutSettings.h"
#include "records/ProductMemoRecord.h"
#include "records/SettingsCatalogue.h"
#include "records/StringHelpers.h"
#include "report/ReportPrinter.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

#include <QPageSize>
#include <QScreen>

#include <algorithm>

namespace bexa {

namespace {

constexpr int FormatCount = static_cast<int>(InvoiceFormats.size());

// 9.25 x 4.25 inches once turned to landscape.
QPageSize EnvelopePageSize()
{
    return QPageSize(QSizeF(4.25, 9.25), QPageSize::Inch, QStringLiteral("Envelope"),
                     QPageSize::ExactMatch);
}

} // namespace

TInvoiceForm::TInvoiceForm(QWidget* parent)
    : QDialog(parent)
    , ReportWorks1(new TReportWorks(this))
    , RWProgress1(new TRWProgress(this))
    , m_settings(ProgramFolder::resolve("bexawiz.ini"))
{
    FDateFormat = SettingsCatalogue(m_settings, SettingsReader::InvoiceForm).dateFormat();
    FMemoFile = MemoFile::openIfReadable(MemoFileName);
    SettingsWriteGuard::attempt(this, [this] {
        LayoutSettings(m_settings, SettingsReader::InvoiceForm).clearReprintTexts();
    });

    ReportWorks1->SetUnits(uInch);
    ReportWorks1->SetPageBorder(true);
    ReportWorks1->SetLineMeasure(lmLinesPerInch);
    ReportWorks1->SetLinesPerInch(5);
    ReportWorks1->SetLineWidth(lwFine);
    ReportWorks1->SetAutoPage(false);
    ReportWorks1->SetReportFont(FontSpec{QStringLiteral("Arial"), 10, Qt::black, 0});
    ReportWorks1->SetFileName(QStringLiteral("bexawiz.prn"));
    ReportWorks1->SetZoomPercent(100);
    // The paper is set here because ApplyFormatPage(0) changes it only when an envelope is loaded.
    ReportPrinter::instance().setPageSize(InvoicePaper());
    ApplyFormatPage(0);
    // Must follow ApplyFormatPage, which has just set 1.0; a later ApplyFormatPage for an invoice
    // format brings 1.0 back.
    ReportWorks1->SetBottomMargin(0.5f);
    RWProgress1->SetReportWorks(ReportWorks1);

    m_renderer = std::make_unique<InvoiceRenderer>(*ReportWorks1, *this, m_settings);
    m_renderer->SetProgress(RWProgress1);
    m_renderer->SetCaptionHandler([this](const QString& caption) { setWindowTitle(caption); });
    connect(ReportWorks1, &TReportWorks::OnNewPage, this, &TInvoiceForm::ReportWorks1NewPage);
    new InvoicePreviewWindow(*this);
}

// Defined here because unique_ptr needs the complete InvoiceRenderer to delete it.
TInvoiceForm::~TInvoiceForm() = default;

void TInvoiceForm::SetFormatIndex(int index)
{
    m_formatIndex = index >= 0 && index < FormatCount ? index : 0;
}

void TInvoiceForm::ApplyFormatPage(int index)
{
    ReportPrinter& printer = ReportPrinter::instance();
    if (isEnvelope(index)) {
        printer.setPageSize(EnvelopePageSize());
        ReportWorks1->SetOrientation(poLandscape);
        // 96 units to the inch: 4.25 x 96 = 408 high and 9.25 x 96 = 888 wide. The invoice page
        // below is 11 x 96 = 1056 by 8.5 x 96 = 816.
        ReportWorks1->SetPageHeight(408);
        ReportWorks1->SetPageWidth(888);
        ReportWorks1->SetTopMargin(0.25f);
        ReportWorks1->SetBottomMargin(0.25f);
        ReportWorks1->SetLeftMargin(0.25f);
        ReportWorks1->SetRightMargin(0.0f);
        return;
    }
    // Only envelope paper is replaced, so any other paper already set on the printer stays.
    if (printer.pageSize().isEquivalentTo(EnvelopePageSize()))
        printer.setPageSize(InvoicePaper());
    ReportWorks1->SetOrientation(poPortrait);
    ReportWorks1->SetPageHeight(1056);
    ReportWorks1->SetPageWidth(816);
    ReportWorks1->SetLeftMargin(0.625f);
    ReportWorks1->SetRightMargin(0.625f);
    ReportWorks1->SetBottomMargin(1.0f);
    ReportWorks1->SetTopMargin(0.5f);
}

QPageSize TInvoiceForm::InvoicePaper() const
{
    const bool a4 = LayoutSettings(m_settings, SettingsReader::InvoiceForm).printerA4();
    return QPageSize(a4 ? QPageSize::A4 : QPageSize::Letter);
}

void TInvoiceForm::SetMaxLineItemsPerPage(int rows)
{
    m_maxLineItems = std::clamp(rows, MinLineItems, MaxLineItems);
}

void TInvoiceForm::FormActivate()
{
    const SettingsCatalogue catalogue(m_settings, SettingsReader::InvoiceForm);
    int format = catalogue.reportFormat();
    if (format < 0 || format >= FormatCount || isEnvelope(format))
        format = 0;
    SetFormatIndex(format);
    ReportWorks1->SetZoomPercent(catalogue.zoom());
    FZoomIncrement = catalogue.zoomIncrement();
    m_showShipping = catalogue.showShipping();
    m_showTax1 = catalogue.showTax1();
    m_showTax2 = catalogue.showTax2();
    SetMaxLineItemsPerPage(LayoutSettings(m_settings, SettingsReader::InvoiceForm).maxLineItems());
    // A form that prints without being shown keeps its geometry. On a screen 1080 high the visible
    // form becomes 1026 high.
    if (isVisible()) {
        if (const QScreen* screen = this->screen())
            resize(width(), static_cast<int>(screen->geometry().height() * 0.95));
    }
    SettingsWriteGuard::attempt(this, [this] {
        // Stores the zoom that ReportWorks1 reports, not the number read from the catalogue above.
        SettingsCatalogue(m_settings, SettingsReader::InvoiceForm).setZoom(ReportWorks1->ZoomPercent());
    });
    Render();
    if (isVisible())
        move(x(), 0);
}

QString TInvoiceForm::jobTitle() const
{
    if (FDocumentMode == dmDigest)
        return AnsiText::toQString(Trim(FDigestTitle).empty() ? std::string("Digest") : FDigestTitle + " Digest");
    const QString number = AnsiText::toQString(std::string(Trim(FInvoiceNumber)));
    if (isEnvelope(m_formatIndex))
        return QStringLiteral("Envelope ") + number;
    return number.isEmpty() ? QStringLiteral("Invoice") : number;
}

void TInvoiceForm::Render()
{
    ReportWorks1->SetTitle(jobTitle());
    // The values are matched to the fields of RenderOptions by position. The three flags are all
    // bool, so a changed order would still compile and switch the wrong lines.
    m_renderer->Render(RenderOptions{m_formatIndex, m_maxLineItems, m_showTax1, m_showTax2,
                                     m_showShipping});
    emit LaidOut();
}

void TInvoiceForm::ReportWorks1NewPage()
{
    m_renderer->NewPage();
}

void TInvoiceForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each show reads the settings again and lays the document out anew.
    FormActivate();
}

} // namespace bexa
